/*
 * Fills placeholders from a list of texts, and tests for blanks or trims them. The header's Format
 * turns its arguments into strings first, so FormatTexts deals with text alone.
 */
#include "platform/system/StringFunx.h"

#include <algorithm>

#include "platform/system/Exception.h"

namespace {

bool IsBlank(QChar c) {
    return c.unicode() <= 32;
}

}  // namespace

QString FormatTexts(QStringView format, std::initializer_list<QString> arguments) {
    QString result;
    size_t next = 0;
    for (QStringView rest = format; !rest.isEmpty();) {
        const qsizetype percent = rest.indexOf(u'%');
        if (percent < 0)
            return result.append(rest);
        result += rest.first(percent);
        rest = rest.sliced(percent + 1);
        // With "%1:s" next becomes 1, so the second argument goes in and a later "%s" takes
        // argument 2. The size test makes sure that a letter follows the colon.
        if (rest.size() > 2 && rest[0].isDigit() && rest[1] == u':') {
            next = static_cast<size_t>(rest[0].digitValue());
            rest = rest.sliced(2);
        }
        if (rest.startsWith(u'%'))
            result += u'%';
        else if ((rest.startsWith(u's') || rest.startsWith(u'd')) && next < arguments.size())
            result += arguments.begin()[next++];
        else
            throw Exception("Format '" + format.toString() + "' invalid or incompatible with argument");
        rest = rest.sliced(1);
    }
    return result;
}

bool HasNonBlankText(QStringView text) {
    // An empty text gives false, since all_of holds where there are no characters.
    return !std::all_of(text.begin(), text.end(), IsBlank);
}

QString TrimRightBlanks(QStringView text) {
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text.toString();
}

QString TrimBlanks(QStringView text) {
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    return TrimRightBlanks(text);
}
