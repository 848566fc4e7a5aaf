#include "platform/widgets/HeaderPanel.h"

#include <QLabel>

#include "platform/widgets/Control.h"
#include "platform/widgets/Layout.h"

THeaderPanel::THeaderPanel(QWidget* parent)
    : QWidget(parent), laCaption(NewControl<QLabel>(this, "laCaption")), laComment(Note({})) {
    laComment->setObjectName("laComment");
    laCaption->setTextFormat(Qt::PlainText);
    MakeHeading(laCaption, 1.3);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Room for a comment of two lines, so that the pages below do not move when the comment changes.
    laComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    laComment->setMinimumHeight(2 * laComment->fontMetrics().lineSpacing());
    Column{Column{laCaption, laComment}.Spacing(3).Margins(18, 13, 18, 12), Rule()}.Spacing(0).Margins(0).AttachTo(
        this);
}

void THeaderPanel::SetCaption(const QString& caption) {
    laCaption->setText(caption);
}

void THeaderPanel::SetComment(const QString& comment) {
    laComment->setText(comment);
}

void MakeHeading(QLabel* label, double scale) {
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(QFontInfo(font).pointSizeF() * scale);
    label->setFont(font);
}
