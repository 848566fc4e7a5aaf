#pragma once

#include <bitset>
#include <string>
#include <unordered_map>

#include "querybuilder/ast/parsing/ScannerTables.h"

enum class TvqScanMode { SkipBlanksAndComments, KeepBlanksAndComments };

// Splits a text into the tokens of a dialect. It never raises and never backs up: characters that form no token come
// out as invalid tokens. It holds no state of a text, so threads may share it.
class TvqBaseScanner {
public:
    explicit TvqBaseScanner(TvqScannerTables tables);

    std::vector<TvqToken> Scan(QStringView text, TvqScanMode mode = TvqScanMode::SkipBlanksAndComments) const;

    // The kind of a keyword, in any case, or of a symbol.
    std::optional<int> FindKind(QStringView text) const;
    int KindCount() const { return kFirstWordKind + static_cast<int>(kinds_.size()); }
    bool BeginsWord(QChar character) const { return wordStart_.Has(character); }
    // False for a word that the server reserves, or that holds a character which only this scanner lets pass.
    bool IsSafeUnquoted(QStringView word) const;

private:
    class TCharacterSet {
    public:
        explicit TCharacterSet(const TvqWordCharacters& characters, std::string_view more = {});
        bool Has(QChar character) const { return character.unicode() < 128 ? ascii_[character.unicode()] : nonAscii_; }

    private:
        std::bitset<128> ascii_;
        bool nonAscii_;
    };

    struct TTextHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    qsizetype SkippedLength(QStringView rest) const;
    TvqLexeme NextLexeme(QStringView rest) const;
    qsizetype WordEnd(QStringView rest, qsizetype from) const;
    TvqLexeme Word(QStringView rest) const;
    TvqLexeme Parameter(QStringView rest, TvqTokenClass kind) const;
    TvqLexeme Symbol(QStringView rest) const;
    bool IsUnknownLiteral(const TvqToken& first, const TvqToken& second) const;

    TvqScannerTables tables_;
    TCharacterSet wordStart_;
    TCharacterSet wordPart_;
    std::vector<std::string_view> reservedNames_;
    std::vector<std::string_view> symbols_;
    std::vector<std::string_view> hyphenatedKeywords_;
    std::unordered_map<std::string, int, TTextHash, std::equal_to<>> kinds_;
};
