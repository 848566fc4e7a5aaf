/*
 * Turns a mask once into a list of elements, then matches whole texts against that list in one
 * loop without recursion. The constructor settles quotes and brackets, so matching sees only
 * literals and wildcards. An empty mask matches only an empty text.
 */
#include "querybuilder/ast/metadata/Mask.h"

#include <algorithm>
#include <optional>

#include "platform/system/Exception.h"

namespace {

using enum TMask::TElement::TKind;

constexpr int kMaxAnyStrings = 30;

}  // namespace

TMask::TMask(const QString& mask) {
    std::optional<QChar> sectionEnd;
    for (const QChar c : mask) {
        // Only its own closing character ends a section, so "[" between double quotes is a
        // literal.
        if (c == sectionEnd)
            sectionEnd.reset();
        else if (!sectionEnd && (c == '"' || c == '['))
            sectionEnd = c == '[' ? QChar(']') : c;
        else if (sectionEnd || (c != '%' && c != '_'))
            elements_.push_back({Literal, c});
        else if (elements_.empty() || elements_.back().Kind != AnyString)
            elements_.push_back({c == '%' ? AnyString : AnyChar, c});
    }
    if (std::ranges::count(elements_, AnyString, &TElement::Kind) > kMaxAnyStrings)
        throw Exception("Invalid Mask");
}

// On a mismatch only the latest "%" takes one more character: giving more to an earlier one cannot help.
bool TMask::Matches(QStringView text, bool caseSensitive) const {
    const auto accepts = [&](const TElement& element, QChar c) {
        return element.Kind == AnyChar || element.Char == c ||
               (!caseSensitive && element.Char.toUpper() == c.toUpper());
    };
    auto element = elements_.begin();
    std::optional<decltype(element)> retryElement;
    qsizetype retryPosition = 0;
    for (qsizetype position = 0; position < text.size();) {
        if (element != elements_.end() && element->Kind == AnyString) {
            retryElement = ++element;
            retryPosition = position;
        } else if (element != elements_.end() && accepts(*element, text[position])) {
            ++element;
            ++position;
        } else if (retryElement) {
            // With a%bc on "abbc", "b" fits at 1 but "c" fails at 2; the retry puts "b" at 2 and
            // succeeds.
            element = *retryElement;
            position = ++retryPosition;
        } else {
            return false;
        }
    }
    // The text is used up: a trailing "%" may stand for nothing, but any other element left over
    // is a mismatch.
    return std::all_of(element, elements_.end(), [](const TElement& rest) { return rest.Kind == AnyString; });
}
