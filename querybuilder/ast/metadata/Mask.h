#pragma once

#include <vector>

#include <QString>

// A pattern for a whole text: "%" stands for any text and "_" for one character, except right after "%", where it adds
// nothing. What stands between double quotes or square brackets is literal; left open, so is the rest of the mask.
class TMask {
public:
    struct TElement {
        enum class TKind { Literal, AnyChar, AnyString } Kind;
        QChar Char;
    };

    explicit TMask(const QString& mask);

    bool Matches(QStringView text, bool caseSensitive) const;
    const std::vector<TElement>& Elements() const { return elements_; }

private:
    std::vector<TElement> elements_;
};
