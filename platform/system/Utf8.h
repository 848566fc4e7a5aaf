#pragma once

#include <string>
#include <string_view>

// UTF-8 as a database hands it over. Everywhere here, each ill-formed sequence counts as one U+FFFD.

constexpr char32_t kReplacementCharacter = 0xFFFD;

char32_t TakeWideCharacter(std::string_view& text);

// Removes the first character from a text that is not empty.
inline char32_t TakeCharacter(std::string_view& text) {
    const auto first = static_cast<unsigned char>(text.front());
    if (first >= 0x80)
        return TakeWideCharacter(text);
    text.remove_prefix(1);
    return first;
}

bool IsAscii(std::string_view text);
size_t CountUtf16Units(std::string_view text);

void AppendUtf8(std::string& out, char32_t character);
void AppendUtf16(std::u16string& out, std::string_view text);

// The surrogates of a character beyond U+FFFF.
constexpr char16_t HighSurrogate(char32_t character) {
    return static_cast<char16_t>(0xD7C0 + (character >> 10));
}
constexpr char16_t LowSurrogate(char32_t character) {
    return static_cast<char16_t>(0xDC00 + (character & 0x3FF));
}

// The visible stand-in, from U+2400 on, for a control character below 32.
constexpr char32_t ControlPicture(char32_t control) {
    return 0x2400 + control;
}
