#include "platform/widgets/ComboBoxes.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/system/StringFunx.h"

TComboList::TComboList(const QStringList& items, QWidget* parent) : QComboBox(parent) {
    addItems(items);
    setMaxVisibleItems(16);
}

void TComboList::SetText(const QString& text) {
    if (findText(text) < 0)
        addItem(text);
    setCurrentIndex(findText(text));
}

TComboEdit::TComboEdit(const QStringList& items, QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(NoInsert);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(6);
    setMaxVisibleItems(16);
    addItems(items);
}

void TComboEdit::SetText(const QString& text) {
    setCurrentIndex(findText(text));
    setEditText(text);
    lineEdit()->setCursorPosition(0);
}

void TComboEdit::LimitTypingTo(int characters) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(Format(".{0,%d}", characters)), this));
}
