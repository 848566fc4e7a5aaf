/*
 * Shows a moment as text in the way a spreadsheet number format would. FormatParts splits the
 * format into codes and literal texts, the constructor derives the precision from them and keeps
 * the first section, and Text appends part after part to text_. A code is a letter with the length
 * of its run, so "yyyy" is y with a run of 4, and AppendPart decides what a run means. Names of
 * months and days come from FormatSettings.
 */
#include "writers/flat/xls/MomentFormat.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/system/FormatSettings.h"

namespace biff {

namespace {

qsizetype LeadingRun(QStringView text, QChar c) {
    qsizetype length = 0;
    while (length < text.size() && text[length] == c)
        ++length;
    return length;
}

bool IsCode(char kind) {
    return kind != 0 && kind != ';';
}

// The width counts digits without the sign, so -5 in width 2 gives -05. A longer number is not
// cut.
void AppendNumber(std::string& out, int64_t number, int width) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (number < 0)
        out += '-';
    if (std::ssize(digits) < width)
        out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// C++ division rounds toward zero, so a negative remainder takes one more off: -1 by 3600 gives
// -1, not 0. The divisor must be positive.
int64_t FloorDivided(int64_t number, int64_t divisor) {
    return number / divisor - (number % divisor < 0 ? 1 : 0);
}

std::string NameAt(const QStringList& names, size_t index) {
    return index < static_cast<size_t>(names.size()) ? names[static_cast<qsizetype>(index)].toStdString() : "";
}

// The parts of a number format that show a moment, and the literal texts between them; ";" ends a section. Passes
// over colours, conditions and locales in brackets, and keeps what shows a number as text.
template <typename Part>
std::vector<Part> FormatParts(const QString& numberFormat) {
    QString code = numberFormat;  // the codes are Latin letters, in either case
    // Replaces one character by one, so that a position means the same in both strings: codes are
    // matched in the lower-case copy, literals are cut from the original with their case.
    for (QChar& c : code)
        c = c.unicode() < 128 ? c.toLower() : c;
    std::vector<Part> parts;
    const auto literal = [&](QStringView text) {
        // Neighbouring literals are joined into one part.
        if (parts.empty() || parts.back().Kind != 0)
            parts.push_back({0});
        parts.back().Text += text.toString().toStdString();
    };
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QStringView rest = QStringView(code).sliced(at);
        const QStringView original = QStringView(numberFormat).sliced(at);
        const char c = rest.front().toLatin1();
        if (c == '"') {
            const qsizetype close = code.indexOf(u'"', at + 1);
            // Without a closing quote the rest of the format is literal.
            literal(original.sliced(1, (close < 0 ? code.size() : close) - at - 1));
            if (close < 0)
                break;
            at = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // A backslash shows the next character. An underscore leaves a gap as wide as that
            // character, here a single space, and an asterisk fills the cell with it, which a text
            // cannot do. The next character is skipped in each case.
            if (rest.size() > 1 && c != '*')
                literal(c == '_' ? QStringView(u" ") : original.sliced(1, 1));
            ++at;
        } else if (c == '[') {
            const qsizetype close = code.indexOf(u']', at);
            if (close < 0)
                break;
            const QStringView inside = rest.sliced(1, close - at - 1);
            // A run of one letter is elapsed time: [hh] becomes H with a run of 2. Of [$€-407]
            // only the € stays, and [Red] leaves nothing.
            if (!inside.isEmpty() && QStringView(u"hms").contains(inside.front()) &&
                inside.count(inside.front()) == inside.size())
                parts.push_back({inside.front().toUpper().toLatin1(), static_cast<int>(inside.size())});
            else if (inside.startsWith(u'$'))  // a currency or another text, and a locale
                literal(original.sliced(2, inside.indexOf(u'-') < 0 ? inside.size() - 1 : inside.indexOf(u'-') - 1));
            at = close;
        } else if (rest.startsWith(u"am/pm") || rest.startsWith(u"a/p")) {
            const qsizetype length = rest[1] == u'/' ? 3 : 5;
            parts.push_back({'a', 0, 0, original.first(length).toString().toStdString()});
            at += length - 1;
        } else if (rest.startsWith(u"general")) {
            at += 6;
        } else if (rest.startsWith(u"e+") || rest.startsWith(u"e-")) {
            // An exponent. It is tested ahead of the single letters, where an e alone is a year.
            literal(original.first(2));
            ++at;
        } else if (c == '.' && !parts.empty() && std::toupper(parts.back().Kind) == 'S') {
            // Zeros after seconds are their decimals. All are passed over, but at most three
            // count, so ss.0000 shows milliseconds.
            const qsizetype zeros = LeadingRun(rest.sliced(1), u'0');
            if (zeros == 0)
                literal(u".");
            parts.back().Decimals = static_cast<int>(std::min<qsizetype>(zeros, 3));
            at += zeros;
        } else if (c == ';') {
            parts.push_back({';'});
        } else if (std::string_view("ymdhsebg").find(c) != std::string_view::npos) {
            const qsizetype run = LeadingRun(rest, rest.front());
            parts.push_back({c, static_cast<int>(run)});
            at += run - 1;
        } else {
            // The two halves of a surrogate pair must be converted to UTF-8 together.
            const qsizetype length = rest.front().isHighSurrogate() ? std::min<qsizetype>(2, rest.size()) : 1;
            literal(original.first(length));
            at += length - 1;
        }
    }
    // A month and minutes are both "m": it is minutes right after hours or right before seconds of its section.
    std::vector<Part*> codes;
    // Literals are left out, so the colon in h:mm does not separate its codes. The ";" stays in
    // and keeps codes of different sections from being neighbours.
    for (Part& part : parts) {
        if (part.Kind != 0)
            codes.push_back(&part);
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        const auto near = [&](size_t index, std::string_view kinds) {
            return index < codes.size() && kinds.find(codes[index]->Kind) != std::string_view::npos;
        };
        // In "mm/dd/yy h:mm" the first m remains a month and the second, after h, becomes n. A run
        // of three or more is a month in any place. For the first code i - 1 wraps to the largest
        // size_t, which the bounds check in near rejects.
        if (codes[i]->Kind == 'm' && codes[i]->Run <= 2 && (near(i - 1, "hH") || near(i + 1, "sS")))
            codes[i]->Kind = 'n';
    }
    return parts;
}

template <typename Part>
TMomentPrecision FinestShown(const std::vector<Part>& parts) {
    using enum TMomentPrecision;
    // Relies on TMomentPrecision rising from Day to Second with a value for each decimal after it:
    // ss.00 gives Second + 2. Without any code the result stays empty and becomes Exact.
    std::optional<TMomentPrecision> finest;
    for (const Part& part : parts) {
        if (!IsCode(part.Kind))
            continue;
        TMomentPrecision shown = Day;
        switch (part.Kind) {
        case 'a':
        case 'h':
        case 'H': shown = Hour; break;
        case 'n':
        case 'M': shown = Minute; break;
        case 's':
        case 'S': shown = static_cast<TMomentPrecision>(static_cast<int>(Second) + part.Decimals); break;
        default: break;
        }
        finest = std::max(finest.value_or(Day), shown);
    }
    return finest.value_or(Exact);
}

}  // namespace

TMomentPrecision PrecisionShown(const QString& numberFormat) {
    return TMomentFormat(numberFormat).Precision();
}

TMomentFormat::TMomentFormat(const QString& numberFormat) : parts_(FormatParts<TPart>(numberFormat)) {
    // Has to come before the erase, since the precision takes in the later sections too.
    precision_ = FinestShown(parts_);
    parts_.erase(std::ranges::find(parts_, ';', &TPart::Kind), parts_.end());
}

std::string_view TMomentFormat::Text(const TDateTimeValue& moment) {
    const bool twelveHours = std::ranges::find(parts_, 'a', &TPart::Kind) != parts_.end();
    text_.clear();
    for (const TPart& part : parts_)
        AppendPart(part, moment, twelveHours);
    return text_;
}

void TMomentFormat::AppendPart(const TPart& part, const TDateTimeValue& moment, bool twelveHours) {
    using namespace std::chrono;
    constexpr int kBuddhistEra = 543;
    const TFormatSettings& settings = FormatSettings();
    const auto month = static_cast<size_t>(moment.Month) - 1;
    const auto date = sys_days(year(moment.Year) / moment.Month / moment.Day);
    // Seconds since day 0 of the spreadsheet calendar, negative for an earlier moment. The elapsed
    // codes H, M and S are counted from it.
    const int64_t elapsedSeconds = (date - sys_days(1899y / December / 30)).count() * 86'400LL + moment.Hour * 3600 +
                                   moment.Minute * 60 + moment.Second;
    const int padded = std::min(part.Run, 2);
    switch (part.Kind) {
    case 0: text_ += part.Text; break;
    case 'y': AppendNumber(text_, part.Run <= 2 ? moment.Year % 100 : moment.Year, part.Run <= 2 ? 2 : 4); break;
    case 'e': AppendNumber(text_, moment.Year, 4); break;
    case 'b':
        // The year 2024 is 2567 here, and 67 with a run of up to 2.
        AppendNumber(text_, part.Run <= 2 ? (moment.Year + kBuddhistEra) % 100 : moment.Year + kBuddhistEra,
                     part.Run <= 2 ? 2 : 4);
        break;
    case 'm':
        if (part.Run <= 2)
            AppendNumber(text_, moment.Month, part.Run);
        else if (part.Run <= 4)
            text_ += NameAt(part.Run == 3 ? settings.ShortMonthNames : settings.LongMonthNames, month);
        else
            text_ += settings.LongMonthNames.value(static_cast<qsizetype>(month)).left(1).toStdString();
        break;
    case 'd':
        if (part.Run <= 2) {
            AppendNumber(text_, moment.Day, part.Run);
        } else {
            // iso_encoding runs from 1 for Monday to 7 for Sunday, so index 0 is Monday.
            const size_t day = weekday(date).iso_encoding() - 1;
            text_ += NameAt(part.Run == 3 ? settings.ShortDayNames : settings.LongDayNames, day);
        }
        break;
    // Hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 12 as well, and hour 13 gives 1.
    case 'h': AppendNumber(text_, twelveHours ? (moment.Hour + 11) % 12 + 1 : moment.Hour, padded); break;
    case 'n': AppendNumber(text_, moment.Minute, padded); break;
    case 's': AppendNumber(text_, moment.Second, padded); break;
    case 'H': AppendNumber(text_, FloorDivided(elapsedSeconds, 3600), part.Run); break;
    case 'M': AppendNumber(text_, FloorDivided(elapsedSeconds, 60), part.Run); break;
    case 'S': AppendNumber(text_, elapsedSeconds, part.Run); break;
    case 'a': {
        const size_t slash = part.Text.find('/');
        // The marker keeps the case of the format: "AM/PM" gives AM before noon and PM from hour
        // 12 on.
        text_ += moment.Hour < 12 ? part.Text.substr(0, slash) : part.Text.substr(slash + 1);
        break;
    }
    default: break;  // an era, which the Gregorian calendar does not name
    }
    if (part.Decimals > 0) {
        text_ += '.';
        // The added billion keeps the leading zeros, and substr drops its 1: 5,000,000 nanoseconds
        // become 1005000000, of which three decimals are 005. Further digits are cut, not rounded.
        text_ += std::to_string(1'000'000'000 + moment.Nanosecond).substr(1, static_cast<size_t>(part.Decimals));
    }
}

}  // namespace biff
