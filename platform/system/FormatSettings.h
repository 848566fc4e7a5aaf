#pragma once

#include <QStringList>

class QLocale;

// How a locale writes numbers and dates. The date and time formats are in the program's own pattern letters.
struct TFormatSettings {
    explicit TFormatSettings(const QLocale& locale);

    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QString CurrencyString;
    int CurrencyDecimals = 2;
    // "$" stands for the currency string and "1" for the amount, as in "-1 $".
    QString CurrencyFormat;
    QString NegCurrFormat;

    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    QStringList ShortMonthNames;  // from January
    QStringList LongMonthNames;
    QStringList ShortDayNames;  // from Monday
    QStringList LongDayNames;
};

// Those of the user's locale.
const TFormatSettings& FormatSettings();
