#pragma once

#include <random>

#include <QSet>

#include "querybuilder/ast/parsing/Grammar.h"
#include "querybuilder/ast/parsing/Token.h"

class TvqSyntax;

// Writes random texts of a grammar, the same ones on every run. It heeds the gates on settings but not those on tokens,
// so a few of its texts are refused. No name or literal occurs twice in a text.
class TSentenceGenerator {
public:
    TSentenceGenerator(const TvqSyntax& syntax, TvqParserOptions options);

    QString Next(TvqEntry entry);
    // The samples of tokens, such as "[B %1]", that the last text holds.
    const QSet<QString>& Forms() const { return forms_; }

private:
    int ShortestLength(const TvqElement& element) const;
    bool Chance(const TvqElement& part, int percent);
    const TvqElement& Pick(const TvqElement& choice);
    void Write(const TvqElement& element);
    void WriteSequence(const TvqElement& sequence);
    QString Sample(int kind);

    const TvqSyntax& syntax_;
    TvqParserOptions options_;
    std::mt19937 random_;
    std::vector<int> shortest_;  // by rule
    std::vector<int> active_;    // by rule
    int nesting_ = 0;
    int richness_ = 0;  // per cent
    QStringList words_;
    QSet<QString> forms_;
};
