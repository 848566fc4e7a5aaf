#pragma once

#include "querybuilder/ast/nodes/Node.h"

// How a FROM source is joined to those before it.
class TSQLJoinKind : public TastNode {
    AST_NODE(TSQLJoinKind, TastNode);

    virtual bool IsLeftOuter() const { return false; }
    virtual bool IsRightOuter() const { return false; }
};

class TSQLJoinKindCross : public TSQLJoinKind {
    AST_NODE(TSQLJoinKindCross, TSQLJoinKind);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword("Cross Join"); }
};

class TSQLJoinKindInner : public TSQLJoinKind {
    AST_NODE(TSQLJoinKindInner, TSQLJoinKind, InnerKeyword);

    void DoBuildSQL(TSQLWriter out) const override;

    bool InnerKeyword = true;
};

// The base of the three outer joins; it writes the one whose sides it is told.
class TSQLJoinKindOuter : public TSQLJoinKind {
    AST_NODE(TSQLJoinKindOuter, TSQLJoinKind, OuterKeyword);

    // The words before "Join".
    void BuildSides(TSQLWriter out) const;
    void DoBuildSQL(TSQLWriter out) const override;

    bool OuterKeyword = false;
};

class TSQLJoinKindLeft : public TSQLJoinKindOuter {
    AST_NODE(TSQLJoinKindLeft, TSQLJoinKindOuter);

    bool IsLeftOuter() const override { return true; }
};

class TSQLJoinKindRight : public TSQLJoinKindOuter {
    AST_NODE(TSQLJoinKindRight, TSQLJoinKindOuter);

    bool IsRightOuter() const override { return true; }
};

class TSQLJoinKindFull : public TSQLJoinKindOuter {
    AST_NODE(TSQLJoinKindFull, TSQLJoinKindOuter);

    bool IsLeftOuter() const override { return true; }
    bool IsRightOuter() const override { return true; }
};
