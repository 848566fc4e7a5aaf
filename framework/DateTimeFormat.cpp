#include "framework/DateTimeFormat.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QDateTime>

#include "platform/system/StringFunx.h"

namespace {

using TKind = TDateTimeElement::TKind;

bool IsQuote(QChar c) {
    return c == u'\'' || c == u'"';
}

// The length of the morning-or-afternoon marker that the text begins with; 0 for none.
qsizetype MarkerLength(QStringView text) {
    for (const QStringView marker : {QStringView(u"AM/PM"), QStringView(u"A/P"), QStringView(u"AMPM")}) {
        if (text.startsWith(marker, Qt::CaseInsensitive))
            return marker.size();
    }
    return 0;
}

bool MarkerFollowsHour(QStringView rest) {
    bool quoted = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (IsQuote(rest[i]))
            quoted = !quoted;
        else if (!quoted && (rest[i].toLower() == u'a' || rest[i].toLower() == u'h'))
            return MarkerLength(rest.sliced(i)) > 0;
    }
    return false;
}

class TPatternCompiler {
public:
    TPatternCompiler(std::vector<TDateTimeElement>& elements, bool keepCapitalT, const TFormatSettings& settings)
        : elements_(elements), keepCapitalT_(keepCapitalT), settings_(settings) {}

    void Compile(QStringView pattern) {
        while (!pattern.isEmpty()) {
            const QChar first = pattern.front();
            const bool isLetter = first.unicode() < 128 && first.isLetter() && !(keepCapitalT_ && first == u'T');
            const qsizetype length = isLetter ? CompileSpecifier(pattern) : CompileLiteral(pattern);
            pattern = pattern.sliced(std::min(length, pattern.size()));
        }
    }

private:
    qsizetype CompileLiteral(QStringView text) {
        const QChar first = text.front();
        if (IsQuote(first)) {
            const qsizetype close = text.indexOf(first, 1);
            const qsizetype end = close < 0 ? text.size() : close;
            AddLiteral(text.sliced(1, end - 1));
            return end + 1;
        }
        const qsizetype length = first.isHighSurrogate() ? std::min<qsizetype>(2, text.size()) : 1;
        if (first == u'/')
            AddLiteral(QString(settings_.DateSeparator));
        else if (first == u':')
            AddLiteral(QString(settings_.TimeSeparator));
        else
            AddLiteral(text.first(length));
        return length;
    }

    qsizetype CompileSpecifier(QStringView text) {
        const bool afterHour = std::exchange(afterHour_, false);
        if (const qsizetype length = MarkerLength(text)) {
            AddMarker(text.first(length));
            return length;
        }
        const auto end = std::find_if(text.begin(), text.end(), [&](QChar c) { return c != text.front(); });
        const int run = static_cast<int>(end - text.begin());
        const int digits = std::min(run, 2);
        switch (text.front().toLower().toLatin1()) {
        case 'y': Add(TKind::Year, run <= 2 ? 2 : 4); break;
        case 'e': Add(TKind::Year, 4); break;  // the Gregorian calendar has one era,
        case 'g': break;                       // and locales leave its name out
        case 'm': AddMonthOrMinute(run, afterHour); break;
        case 'd': AddDay(run); break;
        case 'h':
            Add(markerSeen_ || MarkerFollowsHour(text.sliced(run)) ? TKind::Hour12 : TKind::Hour, digits);
            afterHour_ = true;
            break;
        case 'n': Add(TKind::Minute, digits); break;
        case 's': Add(TKind::Second, digits); break;
        case 'z': Add(TKind::Millisecond, std::min(run, 3)); break;
        case 't': Expand(run == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat); break;
        case 'c': AddDateAndTime(); break;
        case 'a':
            if (run >= 3) {
                Add(TKind::DayName, std::min(run, 4));
                break;
            }
            [[fallthrough]];
        default: AddLiteral(text.first(1)); return 1;
        }
        return run;
    }

    // Only the month's number can stand for minutes: "hh mmm" is the hour and the month's name.
    void AddMonthOrMinute(int run, bool afterHour) {
        if (run > 2)
            Add(TKind::MonthName, std::min(run, 4));
        else
            Add(afterHour ? TKind::Minute : TKind::Month, run);
    }

    void AddDay(int run) {
        if (run <= 4)
            Add(run <= 2 ? TKind::Day : TKind::DayName, run);
        else
            Expand(run == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat);
    }

    void AddDateAndTime() {
        Expand(settings_.ShortDateFormat);
        Add(TKind::SkipAtMidnight, 0);
        const size_t start = elements_.size();
        Expand(u' ' + settings_.LongTimeFormat);
        elements_[start - 1].Width = static_cast<int>(elements_.size() - start);
    }

    void AddMarker(QStringView marker) {
        markerSeen_ = true;
        const QStringList texts = marker.contains(u'/') ? marker.toString().split(u'/')
                                                        : QStringList{settings_.TimeAMString, settings_.TimePMString};
        elements_.push_back({TKind::Marker, 0, texts[0].toStdString(), texts[1].toStdString()});
    }

    void Expand(const QString& localePattern) { TPatternCompiler(elements_, false, settings_).Compile(localePattern); }
    void Add(TKind kind, int width) { elements_.push_back({kind, width}); }
    void AddLiteral(QStringView text) { elements_.push_back({TKind::Literal, 0, text.toString().toStdString()}); }

    std::vector<TDateTimeElement>& elements_;
    bool keepCapitalT_;
    const TFormatSettings& settings_;
    bool afterHour_ = false;
    bool markerSeen_ = false;
};

char* PutNumber(char* out, int number, int width) {
    // Most parts of a date have two digits at most.
    if (number >= 0 && number < 100 && width <= 2) {
        if (number >= 10 || width == 2)
            *out++ = static_cast<char>('0' + number / 10);
        *out++ = static_cast<char>('0' + number % 10);
        return out;
    }
    if (number < 0) {
        *out++ = '-';
        number = -number;
    }
    const int needed = number < 10 ? 1 : number < 100 ? 2 : number < 1000 ? 3 : number < 10000 ? 4 : 5;
    char* const end = out + std::max(width, needed);
    for (char* digit = end; digit != out; number /= 10)
        *--digit = static_cast<char>('0' + number % 10);
    return end;
}

char* PutText(char* out, const std::string& text) {
    for (const char c : text)
        *out++ = c;
    return out;
}

size_t DayOfWeekFromMonday(const TDateTimeValue& value) {
    using namespace std::chrono;
    return weekday(sys_days(year(value.Year) / value.Month / value.Day)).iso_encoding() - 1;
}

QString Formatted(TDateTimePattern pattern, const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    return FromUtf8(pattern.Text({.Year = static_cast<int16_t>(date.year()),
                                  .Month = static_cast<uint8_t>(date.month()),
                                  .Day = static_cast<uint8_t>(date.day()),
                                  .Hour = static_cast<uint8_t>(time.hour()),
                                  .Minute = static_cast<uint8_t>(time.minute()),
                                  .Second = static_cast<uint8_t>(time.second()),
                                  .Nanosecond = static_cast<uint32_t>(time.msec()) * 1'000'000}));
}

}  // namespace

TDateTimePattern::TDateTimePattern(const QString& pattern, bool keepCapitalT, const TFormatSettings& settings) {
    TPatternCompiler(elements_, keepCapitalT, settings).Compile(pattern.isEmpty() ? QStringView(u"c") : pattern);

    size_t longestElement = 8;
    for (const QString& name : settings.ShortMonthNames + settings.LongMonthNames)
        longestElement = std::max(longestElement, monthNames_.emplace_back(name.toStdString()).size());
    for (const QString& name : settings.ShortDayNames + settings.LongDayNames)
        longestElement = std::max(longestElement, dayNames_.emplace_back(name.toStdString()).size());
    size_t room = 0;
    for (const TDateTimeElement& element : elements_)
        room += std::max({longestElement, element.Text.size(), element.AfternoonText.size()});
    buffer_.resize(room);
}

std::string_view TDateTimePattern::Text(const TDateTimeValue& value) {
    char* out = buffer_.data();
    for (auto element = elements_.begin(); element != elements_.end(); ++element) {
        const int width = element->Width;
        switch (element->Kind) {
        case TKind::Literal: out = PutText(out, element->Text); break;
        case TKind::Year: out = PutNumber(out, width == 2 ? value.Year % 100 : value.Year, width); break;
        case TKind::Month: out = PutNumber(out, value.Month, width); break;
        case TKind::MonthName: out = PutText(out, monthNames_[(value.Month + 11U) % 12 + (width == 3 ? 0 : 12)]); break;
        case TKind::Day: out = PutNumber(out, value.Day, width); break;
        case TKind::DayName: out = PutText(out, dayNames_[DayOfWeekFromMonday(value) + (width == 3 ? 0 : 7)]); break;
        case TKind::Hour: out = PutNumber(out, value.Hour, width); break;
        case TKind::Hour12: out = PutNumber(out, (value.Hour + 11) % 12 + 1, width); break;
        case TKind::Minute: out = PutNumber(out, value.Minute, width); break;
        case TKind::Second: out = PutNumber(out, value.Second, width); break;
        case TKind::Millisecond: out = PutNumber(out, static_cast<int>(value.Nanosecond / 1'000'000), width); break;
        case TKind::Marker: out = PutText(out, value.Hour < 12 ? element->Text : element->AfternoonText); break;
        case TKind::SkipAtMidnight: element += value.IsMidnight() ? width : 0; break;
        }
    }
    return {buffer_.data(), out};
}

QString FormatDateTime(const QString& pattern, const QDateTime& moment, const TFormatSettings& settings) {
    return Formatted(TDateTimePattern(pattern, false, settings), moment);
}

QString FormatDateTimeText(const QString& pattern, const QDateTime& moment) {
    return Formatted(TDateTimePattern(pattern), moment);
}
