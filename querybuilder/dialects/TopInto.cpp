/*
 * Builds and writes the TOP and INTO parts shared by several dialects. While a tree is built, the
 * rules added here store both parts in the extender of the SELECT. When it is written, the
 * extender's BuildSQL takes over the whole statement to set them in their places.
 */
#include "querybuilder/dialects/TopInto.h"

#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"

namespace {

void Top(TvqTreeBuilder& builder, const TvqParseNode& node, TSQLTopIntoExtender& select) {
    // A grammar without WITH TIES needs no rule of its own, since the word is then simply not
    // found.
    select.TopClause = CreateTopClause(builder.Build(builder.Operand(node)), node.Has("PERCENT"), node.Has("TIES"));
}

}  // namespace

void TSQLTopIntoExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    // TOP is handed over as a callback because it belongs inside the SELECT part, between the mode
    // and the list. INTO can follow as a part of its own before FROM.
    select.BuildSelectPart(out, {}, [&] { out.Spaced(TopClause); });
    if (IntoTable)
        out.Part("Into", 0, [&] { out.Node(IntoTable); });
    select.BuildFromPart(out);
    select.BuildWherePart(out);
    select.BuildGroupByPart(out);
    select.BuildHavingPart(out);
    select.BuildOrderByPart(out);
}

std::unique_ptr<TSQLSubQueryTopRows> CreateTopClause(TSQLExpressionPtr count, bool percent, bool withTies) {
    // The context is taken from the count, which must therefore not be null, and is read before
    // the count is moved away.
    TvqBaseSQLContext& context = count->Context();
    auto top =
        percent ? std::make_unique<TSQLSubQueryTopPercent>(context) : std::make_unique<TSQLSubQueryTopRows>(context);
    top->RowCountExpr = std::move(count);
    if (withTies)
        top->WithTies = std::make_unique<TSQLSubQueryTopWithTies>(context);
    return top;
}

void AddTopIntoRules(TvqBuildRules& rules) {
    rules["top"].Clause = FilledBy(Top);
    rules["IntoClause"].Clause = IntoField(&TSQLTopIntoExtender::IntoTable);
}
