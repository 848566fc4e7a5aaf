#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Without a text qualifier a reader takes every delimiter and line break for the file's own, wherever it is. It splits
// left to right at the first match, either the whole text at once, taking either delimiter where both begin, or first
// into rows and then each row into values. A file must split back into exactly its values both ways, so no delimiter
// may begin in a value, nor where a written one begins, nor inside a written one and go on beyond it, unless a reader
// has passed that one by then. This finds such a delimiter in what the writer is about to write. Delimiters that make
// one whatever the values, such as a column delimiter that holds the row delimiter, the writer refuses before it
// writes.
class TBareStructure {
public:
    enum class TPart : uint8_t { Value, ColumnDelimiter, RowDelimiter };
    enum class TPlace : uint8_t { Inside, AtEnd, AtStart };
    // A delimiter or line break that a reader would find where none was written, and where it begins: inside the
    // value that is being written, or that the delimiter being written follows, at its end, or before it.
    struct TClash {
        const char* What;
        std::string_view Characters;
        TPlace Place;
    };

    TBareStructure() = default;
    TBareStructure(std::string_view columnDelimiter, std::string_view rowDelimiter);

    // A value may come in pieces; delimiters part the values, and a row ends with the row delimiter.
    std::optional<TClash> Check(std::string_view piece, TPart part) {
        if (const auto clash = part == TPart::Value ? Inside(piece) : std::nullopt)
            return clash;
        if (const auto clash = recent_.empty() ? std::nullopt : Across(piece, part))
            return clash;
        valueBytes_ = part == TPart::Value ? valueBytes_ + piece.size() : 0;
        // Mostly the end of a piece holds nothing that begins a delimiter of several characters.
        if (!recent_.empty() || std::any_of(piece.end() - std::min(piece.size(), kept_), piece.end(), [this](char c) {
                return beginsLongDelimiter_[static_cast<unsigned char>(c)];
            }))
            Remember(piece, part);
        return std::nullopt;
    }

private:
    struct TDelimiter {
        std::string Text;
        TPart Part;
        const char* What;
    };
    // What a written byte is: a byte of a value, or of a delimiter at its first byte or after it.
    enum class TRole : uint8_t { Value, DelimiterStart, DelimiterRest };
    struct TWritten {
        TPart Part;
        TRole Role;
    };

    std::optional<TClash> Inside(std::string_view piece) const;
    std::optional<TClash> Across(std::string_view piece, TPart part) const;
    bool Passed(const TWritten& written, const TDelimiter& delimiter) const;
    void Remember(std::string_view piece, TPart part);

    std::vector<TDelimiter> delimiters_;
    std::array<bool, 256> beginsStructure_{};
    std::array<bool, 256> beginsLongDelimiter_{};
    // Of the last bytes written, as many as a delimiter can have before its last one, those from the first that begins
    // a delimiter of several, and what each of them is.
    size_t kept_ = 0;
    std::string recent_;
    std::vector<TWritten> written_;
    size_t valueBytes_ = 0;  // of the value that is being written, so far
};
