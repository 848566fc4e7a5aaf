#include "ui/options/Delimiters.h"

#include <QComboBox>

#include "platform/system/StringFunx.h"

QStringList CaptionsOf(std::span<const TDelimiter> delimiters) {
    QStringList captions;
    for (const TDelimiter& delimiter : delimiters)
        captions << delimiter.Caption;
    return captions;
}

void ShowDelimiter(QComboBox* box, std::span<const TDelimiter> delimiters, const QString& value) {
    for (const TDelimiter& delimiter : delimiters) {
        if (value == delimiter.Value)
            box->setCurrentText(delimiter.Caption);
    }
}

QString DelimiterIn(const QComboBox* box, std::span<const TDelimiter> delimiters) {
    for (const TDelimiter& delimiter : delimiters) {
        if (TrimBlanks(box->currentText()) == delimiter.Caption)
            return delimiter.Value;
    }
    return box->currentText();
}
