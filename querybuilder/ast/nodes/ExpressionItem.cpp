/*
 * Removes and restores the left operand of criteria, and holds the default ways of writing an
 * expression. Both directions first collect the operations below the brackets, negations and lists
 * of a condition, then change the Operand of those operations. They work on the tree in place,
 * with a stack of waiting nodes instead of recursion.
 */
#include "querybuilder/ast/nodes/ExpressionItem.h"

#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"

namespace {

// The operations that a condition is made of: those below its brackets, negations and lists.
std::vector<TSQLExpressionOperation*> OperationsOf(TSQLExpressionItem& condition) {
    std::vector<TSQLExpressionOperation*> operations;
    std::vector<TSQLExpressionItem*> waiting{&condition};
    while (!waiting.empty()) {
        // The node taken is the last one added, so the operations come out in no useful order.
        // What lies inside an operation is not searched.
        TastNode* const next = SkipBrackets(waiting.back());
        waiting.pop_back();
        if (auto* const operation = NodeAs<TSQLExpressionOperation>(next)) {
            operations.push_back(operation);
        } else if (auto* const negation = NodeAs<TSQLExpressionNot>(next)) {
            waiting.push_back(negation->Operand.get());
        } else if (auto* const list = NodeAs<TSQLExpressionLogicalCollection>(next)) {
            for (const auto& item : *list)
                waiting.push_back(item.get());
        }
    }
    return operations;
}

// A connective binds more loosely than any operation, so as an operand it needs brackets.
TSQLExpressionPtr CloneAsOperand(const TSQLExpressionItem& expression, TvqBaseSQLContext& context) {
    TSQLExpressionPtr operand = CloneNode(expression, context);
    // With "a OR b" as the expression, the criterion "= 1" becomes "(a OR b) = 1"; without the
    // bracket node it would read "a OR b = 1".
    if (operand->Is<TSQLExpressionLogicalCollection>() || operand->Is<TSQLExpressionNot>())
        return std::make_unique<TSQLExpressionBrackets>(context, std::move(operand));
    return operand;
}

}  // namespace

void TSQLExpressionItem::RemoveLeftOperand(const TSQLExpressionItem& expression) {
    // The expression may be one of the operands that go.
    const QString text = expression.GetServerSQL();
    // For the expression a, "a > 1 OR a < 0" becomes "> 1 OR < 0". An operand with any other text
    // stays.
    for (TSQLExpressionOperation* const operation : OperationsOf(*this)) {
        if (operation->Operand && operation->Operand->GetServerSQL() == text)
            operation->Operand.reset();
    }
}

void TSQLExpressionItem::SupplyLeftOperand(const TSQLExpressionItem& expression) {
    std::vector<TSQLExpressionItem*> waiting{this};
    while (!waiting.empty()) {
        TSQLExpressionItem& next = *waiting.back();
        waiting.pop_back();
        for (TSQLExpressionOperation* const operation : OperationsOf(next)) {
            if (!operation->Operand)
                operation->Operand = CloneAsOperand(expression, Context());
            // Operations that lack their left operand can also stand on the right side of a binary
            // one, where OperationsOf does not look.
            if (auto* const binary = NodeAs<TSQLExpressionOperatorBinary>(operation); binary && binary->Right)
                waiting.push_back(binary->Right.get());
        }
    }
}

// Nodes without an override ignore the format and the level. TSQLExpressionNot is one of them, so
// a list below a NOT is written by DoBuildSQL, without the line breaks of the condition format.
void TSQLExpressionItem::BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat&, int) const {
    BuildSQL(out);
}

void TSQLExpressionItemWithList::DoBuildSQL(TSQLWriter out) const {
    for (const auto& item : Items) {
        if (item != Items.front())
            out.Text(",").Space();
        out.Node(item);
    }
}
