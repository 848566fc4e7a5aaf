#include "platform/system/FormatSettings.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Qt's pattern letters are ours but for the markers, the zone, and the letters that it copies without quotes.
QString ToOwnPattern(const QString& qtPattern) {
    static const QRegularExpression kElement(R"('[^']*'|[aA][pP]?|t+|y+|[dMhHmsz]+|[A-Za-z]|.)");
    QString pattern;
    for (const QRegularExpressionMatch& match : kElement.globalMatch(qtPattern)) {
        const QString element = match.captured();
        const char first = element[0].toLatin1();
        if (first == 'a' || first == 'A')
            pattern += "AMPM";
        else if (first == 'y')
            pattern += "yyyy";  // two digits would lose the century of exported dates
        else if (first == 'm')
            pattern += QString(element.size(), u'n');
        else if (first == 't')
            continue;
        else if (first > 0 && element[0].isLetter() && !QStringView(u"dMhHsz").contains(element[0]))
            pattern += u'\'' + element + u'\'';
        else
            pattern += element;
    }
    // The minutes of most locales follow the hour, where the usual "mm" means them too.
    static const QRegularExpression kMinutesAfterHour("([hH][:.])nn");
    return pattern.replace(kMinutesAfterHour, "\\1mm").remove("()").remove("[]").trimmed();
}

QChar FirstOf(const QString& pattern, QStringView candidates) {
    for (const QChar c : pattern) {
        if (candidates.contains(c))
            return c;
    }
    return candidates.front();
}

}  // namespace

TFormatSettings::TFormatSettings(const QLocale& locale)
    : DecimalSeparator(locale.decimalPoint().front()),
      ThousandSeparator(locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().front()),
      CurrencyString(locale.currencySymbol()),
      CurrencyFormat(locale.toCurrencyString(1.0, "$", 0)),
      NegCurrFormat(locale.toCurrencyString(-1.0, "$", 0)),
      ShortDateFormat(ToOwnPattern(locale.dateFormat(QLocale::ShortFormat))),
      LongDateFormat(ToOwnPattern(locale.dateFormat(QLocale::LongFormat))),
      ShortTimeFormat(ToOwnPattern(locale.timeFormat(QLocale::ShortFormat))),
      LongTimeFormat(ToOwnPattern(locale.timeFormat(QLocale::LongFormat))),
      TimeAMString(locale.amText()),
      TimePMString(locale.pmText()) {
    if (locale.language() == QLocale::C) {
        ShortDateFormat = "yyyy-MM-dd";
        CurrencyString = "$";
    }
    if (locale.language() == QLocale::C || !CurrencyFormat.contains(u'1')) {
        CurrencyFormat = "$1";
        NegCurrFormat = "-$1";
    }
    // The C locale has no separators of its own to put in the place of those that a pattern names.
    DateSeparator = locale.language() == QLocale::C ? QChar(u'/') : FirstOf(ShortDateFormat, u"/.-");
    TimeSeparator = FirstOf(ShortTimeFormat, u":.");
    for (int month = 1; month <= 12; ++month) {
        ShortMonthNames << locale.monthName(month, QLocale::ShortFormat);
        LongMonthNames << locale.monthName(month, QLocale::LongFormat);
    }
    for (int day = 1; day <= 7; ++day) {
        ShortDayNames << locale.dayName(day, QLocale::ShortFormat);
        LongDayNames << locale.dayName(day, QLocale::LongFormat);
    }
}

const TFormatSettings& FormatSettings() {
    static const TFormatSettings settings(QLocale::system());
    return settings;
}
