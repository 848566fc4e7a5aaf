/*
 * Helper functions that take conditions apart, put them together and search syntax trees for the
 * model classes. SplitConjunction and CreateConjunction are counterparts: one turns an ON
 * condition into separate operands, the other joins operands again with the brackets that
 * precedence needs. Both take ownership of the expressions passed in. The search helpers share
 * ContainsNode and recognise a source by the node a reference is bound to, not by its name.
 */
#include "querybuilder/component/model/Fragments.h"

#include <QStringList>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/component/model/Datasource.h"

namespace {

// OR, and the logical operators that some servers rank between AND and OR or below both.
bool BindsLooserThanAnd(const TSQLExpressionItem& condition) {
    static const QStringList kOperators{"xor", "eqv", "imp"};
    const auto* const binary = NodeAs<TSQLExpressionOperatorBinary>(&condition);
    return condition.Is<TSQLExpressionOr>() ||
           (binary && kOperators.contains(binary->GetOperatorText(), Qt::CaseInsensitive));
}

// No operands give null and a single one is returned as it is, without list or brackets. Operands
// that are lists of the same kind are merged in, and looser ones get brackets: a OR b with c
// becomes (a OR b) AND c, where plain text would read as a OR (b AND c). The operands must not be
// null, as the first supplies the context.
template <typename List>
TSQLExpressionPtr CreateList(TvqConditions operands) {
    if (operands.size() < 2)
        return operands.empty() ? nullptr : std::move(operands.front());
    TvqBaseSQLContext& context = operands.front()->Context();
    auto list = std::make_unique<List>(context);
    for (TSQLExpressionPtr& operand : operands) {
        if (auto* const nested = NodeAs<List>(operand))
            list->AddItemsFrom(*nested);
        else if (BindsLooserThanAnd(*operand))
            list->Add(std::make_unique<TSQLExpressionBrackets>(context, std::move(operand)));
        else
            list->Add(std::move(operand));
    }
    return list;
}

// Looks through brackets around an AND, so a AND (b AND c) yields a, b and c. A bracketed OR
// remains one operand, and a null condition adds nothing.
void AddConjuncts(TSQLExpressionPtr condition, TvqConditions& operands) {
    if (auto* const list = BelowBrackets<TSQLExpressionAnd>(condition)) {
        for (TSQLExpressionPtr& item : list->Items)
            AddConjuncts(std::move(item), operands);
    } else if (condition) {
        operands.push_back(std::move(condition));
    }
}

}  // namespace

TvqConditions SplitConjunction(TSQLExpressionPtr condition) {
    TvqConditions operands;
    AddConjuncts(std::move(condition), operands);
    return operands;
}

TSQLExpressionPtr CreateConjunction(TvqConditions operands) {
    return CreateList<TSQLExpressionAnd>(std::move(operands));
}

TSQLExpressionPtr CreateDisjunction(TvqConditions operands) {
    return CreateList<TSQLExpressionOr>(std::move(operands));
}

std::unique_ptr<TSQLSubQuerySelectExpression> CreateEmptySelect(TvqBaseSQLContext& context) {
    auto select = std::make_unique<TSQLSubQuerySelectExpression>(context);
    select->SelectList = std::make_unique<TSQLSelectItems>(context);
    select->FromClause = std::make_unique<TSQLFromClause>(context);
    return select;
}

// The column is bound to the source directly. When the datasource does not know the field, the
// given name is kept and the metadata field is null.
TSQLExpressionPtr CreateColumn(const TvqDatasource& datasource, const TSQLQualifiedName& fieldName) {
    const TvqMetadataField* const field = datasource.FindField(fieldName);
    auto expression = std::make_unique<TSQLExpressionColumn>(datasource.SQLContext());
    expression->Column = std::make_unique<TSQLObjectColumn>(datasource.SQLContext());
    expression->Column->AppendName(field ? field->Name() : fieldName);
    expression->Column->BoundSource = &datasource.FromSource();
    expression->Column->SetMetadataField(field);
    return expression;
}

// Counts distinct columns, not occurrences: a.x = b.y + a.x gives a pair, a.x = 5 does not. Both
// columns may belong to one source. The pointers lead into the condition, so they are valid only
// while it lives.
std::optional<std::pair<TSQLObjectColumn*, TSQLObjectColumn*>> FindColumnPair(TSQLExpressionItem& condition) {
    if (ContainsNode(condition, [](const TastNode& node) { return node.Is<TSQLSubSelectStatement>(); }))
        return std::nullopt;
    std::vector<TSQLObjectColumn*> distinct;
    for (TSQLObjectColumn* const column : CollectColumnReferences(condition)) {
        const auto isSame = [&](const TSQLObjectColumn* other) {
            return other->GetBoundSource() == column->GetBoundSource() &&
                   condition.Context().SameQualifiedName(*other, *column);
        };
        if (std::ranges::none_of(distinct, isSame))
            distinct.push_back(column);
        // A third distinct column already rules out a pair, so the rest need no comparing.
        if (distinct.size() > 2)
            break;
    }
    return distinct.size() == 2 ? std::optional(std::pair(distinct[0], distinct[1])) : std::nullopt;
}

// The base is tried without a number first: with t and t1 taken, the result is t2. The loop ends
// only when isTaken returns false.
QString UniqueName(const QString& base, const std::function<bool(const QString&)>& isTaken) {
    QString name = base;
    for (int number = 1; isTaken(name); ++number)
        name = base + QString::number(number);
    return name;
}

bool ContainsNode(const TastNode& node, const std::function<bool(const TastNode&)>& matches) {
    bool found = matches(node);
    // The walk goes on after a match, but the test is no longer called once one is found.
    ForEachNode(node, [&](const TastNode& descendant) { found = found || matches(descendant); });
    return found;
}

bool RefersTo(const TastNode* node, const TSQLFromSource& source) {
    return node && ContainsNode(*node, [&](const TastNode& each) { return each.GetBoundSource() == &source; });
}

bool HasPositionalParameter(const TastNode& node) {
    return ContainsNode(node, [](const TastNode& each) {
        const auto* const parameter = NodeAs<TSQLExpressionParameter>(&each);
        return parameter && !parameter->ParamName;
    });
}

void UnbindFrom(TastNode& node, const TSQLFromSource& source) {
    std::vector<TastNode*> references;
    ForEachNode(node, [&](TastNode& each) {
        if (each.GetBoundSource() == &source)
            references.push_back(&each);
    });
    // Unbinding waits until the walk is over, so no binding changes while the tree is being
    // traversed.
    for (TastNode* const reference : references)
        reference->Unbind();
}
