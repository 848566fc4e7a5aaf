#pragma once

#include <memory>

class TSQLJoinKind;
class TvqBaseSQLContext;

// How an item of a FROM clause is joined to those before it. None is the first item, or one after a comma.
enum class TvqJoinKind { None, Cross, Inner, Left, Right, Full };

// The sides of a join or link of which all rows are kept.
struct TvqOuterSides {
    bool Left = false;
    bool Right = false;

    bool operator==(const TvqOuterSides&) const = default;
    TvqOuterSides Swapped() const { return {Right, Left}; }
};

TvqJoinKind JoinKindOf(const TSQLJoinKind* node);
TvqJoinKind JoinKindOf(TvqOuterSides sides);
TvqOuterSides OuterSidesOf(TvqJoinKind kind);

// Null for None. The node takes over what applies to it of the old one, such as the word "Outer".
std::unique_ptr<TSQLJoinKind> CreateJoinKind(TvqBaseSQLContext& context, TvqJoinKind kind, const TSQLJoinKind* old);
