#pragma once

#include <QDateTime>
#include <QLineEdit>

#include "framework/widgets/BaseFm.h"
#include "platform/widgets/ComboBoxes.h"
#include "ui/options/SampleLabel.h"

struct TDataWriterFormats;

// How numbers, dates, amounts, truth values and NULL are written, each with a live sample.
class TDataFormatFrame : public TBaseFrame {
public:
    explicit TDataFormatFrame(QWidget* parent = nullptr);

    void LoadFormats(const TDataWriterFormats& formats);
    void SaveFormats(TDataWriterFormats& formats) const;

private:
    void FillLists();
    void UpdateSamples();

    const QDateTime sampleMoment_ = QDateTime::currentDateTime();
    CONTROL(TComboList, cbDecimalSymbol);
    CONTROL(TComboList, cbDigitGroupingSymbol);
    CONTROL(TComboEdit, cbDateFormat);
    CONTROL(TComboEdit, cbTimeFormat);
    CONTROL(TComboEdit, cbDateTimeFormat);
    CONTROL(TComboEdit, cbCurrencySymbol);
    CONTROL(TComboList, cbCurrDecimalSymbol);
    CONTROL(TComboList, cbCurrDigits);
    CONTROL(TComboList, cbCurrDigitGroupingSymbol);
    CONTROL(QLineEdit, edBooleanTrue, "true");
    CONTROL(QLineEdit, edBooleanFalse, "false");
    CONTROL(QLineEdit, edNullValue, "NULL");
    CONTROL(TSampleLabel, laNumberSample);
    CONTROL(TSampleLabel, laDateSample);
    CONTROL(TSampleLabel, laTimeSample);
    CONTROL(TSampleLabel, laDateTimeSample);
    CONTROL(TSampleLabel, laCurrencySample);
};
