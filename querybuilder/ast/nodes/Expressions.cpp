/*
 * Builds and writes operators and type conversions. An operator is a node of its own whose text
 * also decides, by the dialect's list, whether a binary operation is a condition. Binary
 * operations can form long chains on their left side, so these are written with a loop and an
 * explicit stack, and other operands go back through the writer.
 */
#include "querybuilder/ast/nodes/Expressions.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/parsing/Syntax.h"

namespace {

// The operand as a further link of a chain; null when it writes itself in another way.
const TSQLExpressionOperatorBinary* AsChainLink(const TSQLExpressionPtr& operand) {
    // The class must match exactly. A derived class may write itself differently, and the loop in
    // DoBuildSQL would pass over its override; the same goes for an extender of a derived class.
    if (!operand || &operand->ClassType() != &TSQLExpressionOperatorBinary::Class)
        return nullptr;
    const TastExtender* const extender = operand->Extender();
    const bool isPlain = !extender || &extender->ClassType() == &TastExtender::Class;
    return isPlain ? static_cast<const TSQLExpressionOperatorBinary*>(operand.get()) : nullptr;
}

}  // namespace

TSQLExpressionOperator::TSQLExpressionOperator(TvqBaseSQLContext& context, TSQLExpressionPtr operand,
                                               const QString& operatorText)
    : TSQLExpressionOperation(context, std::move(operand)),
      Operator(std::make_unique<TSQLOperator>(context, operatorText)) {}

void TSQLExpressionOperatorPrefix::DoBuildSQL(TSQLWriter out) const {
    out.Spaced(Operator);
    // An operator that is a word, as "~" is in some dialects, must not run into its operand.
    const QString text = GetOperatorText();
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    // The last character decides: after a word the space keeps operator and operand apart, while a
    // sign such as "-" stays next to its operand. Without a provider no space is added.
    if (!text.isEmpty() && provider && provider->GetSyntax().Scanner.BeginsWord(text.back()))
        out.Space();
    out.Node(Operand);
}

TSQLExpressionOperatorBinary::TSQLExpressionOperatorBinary(TvqBaseSQLContext& context, TSQLExpressionPtr left,
                                                           const QString& operatorText, TSQLExpressionPtr right)
    : TSQLExpressionOperator(context, std::move(left), operatorText), Right(std::move(right)) {}

bool TSQLExpressionOperator::IsComparison() const {
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    // With no provider nothing counts as a comparison. The normalizing functions then keep the
    // brackets of such items, and SimplifyTrueFalseComparisons sees no condition in a bare "a >
    // 1".
    return provider && provider->GetComparisonOperators().contains(GetOperatorText(), Qt::CaseInsensitive);
}

bool TSQLExpressionOperatorBinary::IsCondition() const {
    return IsComparison();
}

// For "a + b + c" the tree is (a + b) + c. The loop stacks both links and writes a, then takes the
// inner link for "+" and b, then the outer one for "+" and c, and returns once the stack is empty.
void TSQLExpressionOperatorBinary::DoBuildSQL(TSQLWriter out) const {
    // The links of which only the left side is written so far.
    QVarLengthArray<const TSQLExpressionOperatorBinary*, 8> open{this};
    const TSQLExpressionPtr* operand = &Operand;
    while (true) {
        while (const TSQLExpressionOperatorBinary* const link = AsChainLink(*operand)) {
            open.append(link);
            operand = &link->Operand;
        }
        out.Node(*operand);
        if (open.isEmpty())
            return;
        out.Space().Node(open.last()->Operator).Space(2);
        // This must be read before the link leaves the stack. It points into the node and not into
        // the array, so it stays valid afterwards.
        operand = &open.last()->Right;
        open.removeLast();
    }
}

void TSQLExpressionCast::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Cast").Text("(").Node(Operand).Spaced("As", TargetType).Text(")");
}

void TSQLExpressionConvert::DoBuildSQL(TSQLWriter out) const {
    // The target type comes before the operand here, the other way round than in CAST.
    out.Keyword("Convert").Text("(").Node(TargetType).Text(",").Node(Operand);
    if (Style)
        out.Text(",").Node(Style);
    out.Text(")");
}
