#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

// Turns UTF-8 into another encoding, never approximately.
class TTextEncoder {
public:
    // Raises for an encoding that the system does not know.
    explicit TTextEncoder(const QString& encoding);
    ~TTextEncoder();

    // Whether a reader of the encoding gets that very character back.
    bool Holds(char32_t character) {
        if (holds_[character] == TAnswer::Unknown)
            holds_[character] = ComesBack(character) ? TAnswer::Yes : TAnswer::No;
        return holds_[character] == TAnswer::Yes;
    }

    // Appends the text, which ends on a whole character. False, with nothing appended, when the encoding lacks one of
    // its characters. Each call stands alone: it leaves no shift state behind and writes no signature.
    [[nodiscard]] bool Append(std::string& out, std::string_view text);
    // What a file in this encoding begins with, such as the byte-order mark of UTF-16. Mostly empty.
    const std::string& Signature() const { return signature_; }

    // The other way, into UTF-8. Empty when the text or the encoding cannot be read.
    static std::string Decode(const QString& encoding, std::string_view text);

private:
    class TConverter;
    enum class TAnswer : char { Unknown, Yes, No };

    bool ComesBack(char32_t character);

    std::unique_ptr<TConverter> encoder_;
    std::unique_ptr<TConverter> decoder_;
    std::vector<TAnswer> holds_;
    std::string signature_;
    std::string wellFormed_;
    bool keepsAscii_ = false;
};
