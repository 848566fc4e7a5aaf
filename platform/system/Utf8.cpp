#include "platform/system/Utf8.h"

char32_t TakeWideCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0xC2 || lead > 0xF4)
        return kReplacementCharacter;
    const int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The second byte's range shuts out overlong forms, surrogates and what lies beyond U+10FFFF.
    unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    char32_t character = lead & (0x3F >> following);
    for (int i = 0; i < following; ++i) {
        const auto byte = static_cast<unsigned char>(text.empty() ? 0 : text.front());
        if (byte < lowest || byte > highest)
            return kReplacementCharacter;
        text.remove_prefix(1);
        character = character << 6 | (byte & 0x3F);
        lowest = 0x80;
        highest = 0xBF;
    }
    return character;
}

bool IsAscii(std::string_view text) {
    char bits = 0;
    for (const char byte : text)
        bits |= byte;
    return (bits & 0x80) == 0;
}

size_t CountUtf16Units(std::string_view text) {
    size_t count = 0;
    while (!text.empty())
        count += TakeCharacter(text) > 0xFFFF ? 2 : 1;
    return count;
}

void AppendUtf8(std::string& out, char32_t character) {
    constexpr unsigned char kLeads[] = {0x00, 0xC0, 0xE0, 0xF0};
    int following = character < 0x80 ? 0 : character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    out += static_cast<char>(kLeads[following] | character >> 6 * following);
    while (following-- > 0)
        out += static_cast<char>(0x80 | (character >> 6 * following & 0x3F));
}

void AppendUtf16(std::u16string& out, std::string_view text) {
    while (!text.empty()) {
        const char32_t character = TakeCharacter(text);
        if (character > 0xFFFF)
            out += {HighSurrogate(character), LowSurrogate(character)};
        else
            out += static_cast<char16_t>(character);
    }
}
