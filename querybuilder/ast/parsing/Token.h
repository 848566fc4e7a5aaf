#pragma once

#include <QString>

// Kinds are numbered by each dialect's vocabulary; only these two are the same everywhere.
inline constexpr int kEndOfText = 0;
inline constexpr int kInvalidToken = 1;

struct TvqToken {
    int Kind = kEndOfText;
    int Position = 0;  // from 0
    int Column = 1;
    int Line = 1;
    QString Text;  // as written; "EOF" at the end of the text
};
