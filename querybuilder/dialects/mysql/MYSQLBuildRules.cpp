/*
 * Turns parse nodes of MySQL's own clauses into tree nodes and settings. AddBuildRules ties
 * grammar rule names to functions: a Node function creates a tree node from a parse node, and a
 * Clause function stores a result in the extender it belongs to. A rule may have one or both. The
 * names in rules[...] and in Find have to match the grammar.
 */
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/mysql/MYSQLGrammar.h"
#include "querybuilder/dialects/mysql/MYSQLNodes.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;
using TSelect = TMYSQLSubQuerySelectExpressionExtender;

void SelectOption(TBuilder&, const TNode& node, TSelect& select) {
    // A word's position in kMYSQLSelectOptionWords is its bit number: the word at index 2 sets 1
    // << 2, which is 4. Words and flags must therefore keep the same order. The |= lets several
    // options add up, and a word not in the list sets nothing.
    for (int bit = 0; bit < std::ssize(kMYSQLSelectOptionWords); ++bit) {
        if (SameText(node.Text(), QString(kMYSQLSelectOptionWords[bit])))
            select.SelectOptions |= static_cast<TMYSQLSelectOption>(1 << bit);
    }
}

// The part that INTO OUTFILE and INTO DUMPFILE share: a node of the wanted type with its file
// name. IntoOutfile goes on to fill in the rest.
template <typename Into>
std::unique_ptr<Into> IntoFile(TBuilder& builder, const TNode& node) {
    auto into = builder.New<Into>();
    builder.Fill(into->FileName, builder.Operand(node));
    return into;
}

TastNodePtr IntoOutfile(TBuilder& builder, const TNode& node) {
    auto into = IntoFile<TMYSQLSelectIntoOutfile>(builder, node);
    // OPTIONALLY is a bare word with no value, so its presence is all there is to store.
    into->FieldsOptionallyEnclosed = node.Has("OPTIONALLY");
    builder.Fill(into->FieldsTerminatedBy, node.Find("fieldsTerminatedBy"));
    builder.Fill(into->FieldsEnclosedBy, node.Find("fieldsEnclosedBy"));
    builder.Fill(into->FieldsEscapedBy, node.Find("fieldsEscapedBy"));
    builder.Fill(into->LinesStartingBy, node.Find("linesStartingBy"));
    builder.Fill(into->LinesTerminatedBy, node.Find("linesTerminatedBy"));
    return into;
}

void WithRollup(TBuilder&, const TNode&, TMYSQLGroupByListExtender& groupBy) {
    groupBy.WithRollup = true;
}

// Callers sort out which number is which, because the two notations have them in opposite order.
// Both are kept as text and not converted to numbers.
template <typename Limit>
TastNodePtr LimitWithOffset(TBuilder& builder, const TNode& count, const TNode& offset) {
    auto limit = builder.New<Limit>();
    limit->RowCount = count.Text();
    limit->RowOffset = offset.Text();
    return limit;
}

TastNodePtr LimitClause(TBuilder& builder, const TNode& node) {
    // Dereferenced without a test, so the grammar rule must have a value after LIMIT.
    const TNode& first = *node.After("LIMIT");
    // LIMIT 10 OFFSET 20 and LIMIT 20,10 both mean a count of 10 and an offset of 20. Each has a
    // node type of its own, which keeps the two notations apart in the tree.
    if (const TNode* offset = node.After("OFFSET"))
        return LimitWithOffset<TSQLLimitOffset>(builder, first, *offset);
    if (const TNode* count = node.After(","))
        return LimitWithOffset<TSQLOffsetLimit>(builder, *count, first);
    auto limit = builder.New<TSQLLimit>();
    limit->RowCount = first.Text();
    return limit;
}

void LockingClause(TBuilder&, const TNode& node, TSelect& select) {
    // The result of Which is cast straight to the enum, so the order of these words has to stay in
    // step with TMYSQLLockMode.
    select.LockMode = static_cast<TMYSQLLockMode>(node.Which({"UPDATE", "SHARE"}));
}

TastNodePtr StringLiteral(TBuilder& builder, const TNode& node) {
    // Hands on the node built for the inner String, so the literal gets no wrapper of its own in
    // the tree.
    return builder.Build<TastNode>(node.Find("String"));
}

TastNodePtr SystemFunctionName(TBuilder& builder, const TNode& node) {
    return builder.New<TastTokenKeyword>(node.Text());
}

}  // namespace

void mysql::AddBuildRules(TvqBuildRules& rules) {
    rules.SetOperatorsAsWritten = true;
    rules.BareJoinHasInnerKeyword = false;

    rules["SelectOption"].Clause = FilledBy(SelectOption);
    // Both INTO forms go to the same field, so a SELECT holds one of them.
    rules["IntoOutfile"] = {.Node = IntoOutfile, .Clause = IntoField(&TSelect::IntoClause)};
    rules["IntoDumpFile"] = {.Node = IntoFile<TMYSQLSelectIntoDumpFile>, .Clause = IntoField(&TSelect::IntoClause)};
    rules["withRollup"].Clause = FilledBy(WithRollup);
    rules["LimitClause"] = {.Node = LimitClause, .Clause = IntoField(&TSelect::Limit)};
    // Only the place to store it is given here, with no Node function for it.
    rules["procedure"].Clause = IntoField(&TSelect::Procedure);
    rules["LockingClause"].Clause = FilledBy(LockingClause);

    rules["StringLiteral"].Node = StringLiteral;
    // Character set and collation are kept in the extender of the string token that they stand
    // beside.
    rules["charset"].Clause = IntoField(&TMYSQLastTokenStringExtender::Charset);
    rules["collation"].Clause = IntoField(&TMYSQLastTokenStringExtender::Collation);
    rules["SystemFunctionName"].Node = SystemFunctionName;
}
