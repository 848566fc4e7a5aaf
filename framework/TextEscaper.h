#pragma once

#include <array>
#include <functional>
#include <string>

#include "framework/ValueFormatter.h"

// The character itself, or what stands for one that XML forbids: a control character's picture, or else U+FFFD.
char32_t VisibleCharacter(char32_t character);
// For XML and HTML in UTF-8, in content or in an attribute.
void SpellForXml(std::string& out, char32_t character);

// What a format writes for white space. Where one is empty, the character is spelt like any other.
struct TWhiteSpaceMarkup {
    std::string LineEnd;  // for CR, LF or the two together
    std::string Tab;
    std::string LooseBlank;  // for a blank that does not stand alone between two words
};

// Writes text in the spelling of a file format, to anything that has Write(std::string_view), in whole characters.
// Bytes that are not UTF-8 become U+FFFD.
class TTextEscaper {
public:
    using TSpelling = std::function<void(std::string& out, char32_t character)>;

    explicit TTextEscaper(TSpelling spell = SpellForXml, TWhiteSpaceMarkup whiteSpace = {});

    template <typename Output>
    void Write(Output& out, std::string_view text) {
        previous_ = 0;
        WritePiece(out, text);
    }

    template <typename Output>
    void Write(Output& out, const TValue& value, TValueFormatter& formatter) {
        previous_ = 0;
        formatter.ForEachPiece(value, [&](std::string_view piece) { WritePiece(out, piece); });
    }

    QString Escaped(const QString& text);

private:
    template <typename Output>
    void WritePiece(Output& out, std::string_view piece) {
        while (!piece.empty())
            out.Write(TakeRun(piece));
    }

    // Removes characters that stand for themselves, or one that does not, and gives what to write.
    std::string_view TakeRun(std::string_view& text);

    TSpelling spell_;
    TWhiteSpaceMarkup whiteSpace_;
    std::array<std::string, 128> asciiSpellings_;
    std::array<bool, 256> standsForItself_{};
    char32_t previous_ = 0;
    std::string spelling_;
};

QString XmlEscaped(const QString& text);
