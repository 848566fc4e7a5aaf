/*
 * Draws a border by filling its whole area and letting the content cover all but a thin margin.
 * UpdateBorder sets that margin from the appearance, and paintEvent picks the colour. An event
 * filter on the content asks for a repaint when the focus moves.
 */
#include "querybuilder/component/widgets/Panel.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "querybuilder/component/widgets/Appearance.h"

using enum TvqBorderStyle;

TvqPanel::TvqPanel(const TvqAppearance& appearance, QWidget* content) : appearance_(appearance) {
    setLayout(new QVBoxLayout);
    UpdateBorder();
    if (content)
        AddContent(*content);
}

void TvqPanel::AddContent(QWidget& content) {
    layout()->addWidget(&content);
    // Focus events go to the content and not to the panel, so the panel has to listen in on them.
    content.installEventFilter(this);
}

bool TvqPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::eventFilter(watched, event);
}

void TvqPanel::UpdateBorder() {
    // Without a border the margin is 0, so the content hides the fill entirely.
    const int width = appearance_.BorderStyle == qbbsNone ? 0 : 1;
    layout()->setContentsMargins(width, width, width, width);
    update();
}

void TvqPanel::paintEvent(QPaintEvent*) {
    const QList<QWidget*> contents = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Only direct children count, which are the same widgets that AddContent watches.
    const bool hasFocus = std::ranges::any_of(contents, &QWidget::hasFocus);
    const QColor plain = palette().color(appearance_.BorderStyle == qbbsFlat ? QPalette::Midlight : QPalette::Mid);
    const bool colored = appearance_.BorderStyle == qbbsUltraFlat;
    // Focus outranks the border style. BorderColor is used only for qbbsUltraFlat, with the
    // highlight colour passed as its fallback.
    QPainter(this).fillRect(rect(), hasFocus ? palette().highlight().color()
                                    : colored
                                        ? ColorOf(appearance_.BorderColor, palette(), palette().highlight().color())
                                        : plain);
}
