/*
 * Converts between join nodes, join kinds and pairs of outer sides, and builds the node for a
 * kind.
 */
#include "querybuilder/component/model/JoinKind.h"

#include "querybuilder/ast/nodes/JoinKinds.h"

using enum TvqJoinKind;

TvqJoinKind JoinKindOf(const TSQLJoinKind* node) {
    if (!node)
        return None;
    if (node->Is<TSQLJoinKindCross>())
        return Cross;
    return JoinKindOf(TvqOuterSides{node->IsLeftOuter(), node->IsRightOuter()});
}

TvqJoinKind JoinKindOf(TvqOuterSides sides) {
    if (sides.Left)
        return sides.Right ? Full : Left;
    return sides.Right ? Right : Inner;
}

// None and Cross keep no side, just like Inner, so turning their sides back into a kind gives
// Inner.
TvqOuterSides OuterSidesOf(TvqJoinKind kind) {
    return {kind == Left || kind == Full, kind == Right || kind == Full};
}

std::unique_ptr<TSQLJoinKind> CreateJoinKind(TvqBaseSQLContext& context, TvqJoinKind kind, const TSQLJoinKind* old) {
    std::unique_ptr<TSQLJoinKind> node;
    switch (kind) {
    // None wins over old: the result is null even when an old node is given, so callers must allow
    // for that.
    case None: return nullptr;
    case Cross: node = std::make_unique<TSQLJoinKindCross>(context); break;
    case Inner: node = std::make_unique<TSQLJoinKindInner>(context); break;
    case Left: node = std::make_unique<TSQLJoinKindLeft>(context); break;
    case Right: node = std::make_unique<TSQLJoinKindRight>(context); break;
    case Full: node = std::make_unique<TSQLJoinKindFull>(context); break;
    }
    if (old)
        node->Assign(*old);
    return node;
}
