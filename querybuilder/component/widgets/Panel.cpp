#include "querybuilder/component/widgets/Panel.h"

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
}

void TvqPanel::UpdateBorder() {
    const int width = appearance_.BorderStyle == qbbsNone ? 0 : 1;
    layout()->setContentsMargins(width, width, width, width);
    update();
}

void TvqPanel::paintEvent(QPaintEvent*) {
    const QColor plain = palette().color(appearance_.BorderStyle == qbbsFlat ? QPalette::Midlight : QPalette::Mid);
    const bool colored = appearance_.BorderStyle == qbbsUltraFlat;
    QPainter(this).fillRect(
        rect(), colored ? ColorOf(appearance_.BorderColor, palette(), palette().highlight().color()) : plain);
}
