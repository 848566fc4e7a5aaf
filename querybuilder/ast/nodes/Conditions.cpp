/*
 * Writes conditions as text and reshapes their trees. There are two ways of writing: DoBuildSQL
 * gives plain text, while BuildConditionSQL follows the format settings and passes a nesting level
 * down through lists and brackets. The functions that reshape take ownership of an expression and
 * return its replacement, which may be another node or null. AsCondition instead changes the
 * expression in place, and may add comparisons with True or False that
 * SimplifyTrueFalseComparisons later takes away.
 */
#include "querybuilder/ast/nodes/Conditions.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/Expressions.h"

namespace {

using enum TSQLBuilderConditionFormatNL;

bool IsList(const TSQLExpressionPtr& expression) {
    return NodeAs<TSQLExpressionLogicalCollection>(expression);
}

// Writes the items of a list that is part of a clause's condition. NeedsBrackets is asked for each but bracket nodes.
template <typename Predicate>
void BuildConditionList(TSQLWriter out, const TSQLExpressionLogicalCollection& list, const QString& connective,
                        bool newLine, const TSQLBuilderConditionFormat& format, int level, Predicate needsBrackets) {
    // Items are told apart by the address they own, so the first one is recognised without a
    // counter. Null items are not allowed, since each item is dereferenced below.
    for (const auto& item : list) {
        if (item != list.Items.front()) {
            out.Space(1).Keyword(connective);
            out.Builder.NewLineOrSeparator(newLine, 1);
        }
        // A bracket node writes its own pair, so asking for brackets here too would double them.
        if (!item->Is<TSQLExpressionBrackets>() && needsBrackets(item))
            out.Text("(").Condition(item, format, level + 1).Text(")");
        else
            out.Condition(item, format, level + 1);
    }
}

// The keyword of a constant that is nothing else, or null.
TastTokenKeyword* SoleKeyword(const TSQLExpressionPtr& expression) {
    // A constant is a sequence of tokens, so True counts only if it is the one token there.
    const auto* const constant = NodeAs<TSQLExpressionConstant>(expression);
    return constant && constant->GetCount() == 1 ? NodeAs<TastTokenKeyword>(constant->Items.front()) : nullptr;
}

// A prefix operator or a type cast is an operation too, but a criterion cannot leave out its
// operand. AsCondition therefore takes "-x" as one value and makes "-x = True" of it, instead of
// returning x.
bool StartsWithOperand(const TSQLExpressionOperation& operation) {
    return operation.Operand && !operation.Is<TSQLExpressionOperatorPrefix>() &&
           !operation.Is<TSQLExpressionTypeCast>();
}

// The operand gets no bracket node even if it is a list, because TSQLExpressionNot::DoBuildSQL
// adds the brackets. The expression must not be null.
TSQLExpressionPtr Negate(TSQLExpressionPtr expression) {
    TvqBaseSQLContext& context = expression->Context();
    return std::make_unique<TSQLExpressionNot>(context, std::move(expression));
}

// Takes negations away in pairs, along with the brackets around and between them: "NOT (NOT a)"
// becomes "a", and three negations leave one.
TSQLExpressionPtr DropDoubleNegations(TSQLExpressionPtr expression) {
    while (const auto* const outer = BelowBrackets<TSQLExpressionNot>(expression)) {
        auto* const inner = BelowBrackets<TSQLExpressionNot>(outer->Operand);
        if (!inner)
            break;
        // The move assignment releases the inner operand before it deletes the old tree, which
        // still holds the two negations.
        expression = std::move(inner->Operand);
    }
    return expression;
}

// Turns "NOT (a AND b)" into "NOT a OR NOT b", and a negated OR into an AND in the same way. Only
// the top list is changed; NormalizeLogicalExpression then calls this again for each new item.
// Anything but a negated list comes back as it was.
TSQLExpressionPtr ApplyDeMorgan(TSQLExpressionPtr expression) {
    const auto* const negation = BelowBrackets<TSQLExpressionNot>(expression);
    auto* const list = negation ? BelowBrackets<TSQLExpressionLogicalCollection>(negation->Operand) : nullptr;
    if (!list)
        return expression;
    const TastClass& oppositeClass = list->Is<TSQLExpressionAnd>() ? TSQLExpressionOr::Class : TSQLExpressionAnd::Class;
    auto opposite = NodeCast<TSQLExpressionLogicalCollection>(oppositeClass.Create(list->Context()));
    opposite->AddItemsFrom(*list, true);
    return opposite;
}

// Besides an OR inside an AND, this holds for an operator that is no comparison: it may bind more loosely, as XOR does.
bool KeepsBrackets(const TSQLExpressionPtr& item) {
    const auto* const binary = BelowBrackets<TSQLExpressionOperatorBinary>(item);
    return BelowBrackets<TSQLExpressionOr>(item) || (binary && !binary->IsCondition());
}

}  // namespace

// Brackets are a condition if what they enclose is one, so "((a > 1))" counts and "(a + 1)" does
// not.
bool TSQLExpressionBrackets::IsCondition() const {
    const auto* const inner = NodeAs<TSQLExpressionItem>(SkipBrackets(this));
    return inner && inner->IsCondition();
}

void TSQLExpressionBrackets::BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat& format,
                                               int level) const {
    // A negative setting counts as no indent.
    const int indent = std::max(0, format.IndentNestedConditions.Get());
    out.Text("(").Indented(indent, [&] { out.Condition(Operand, format, level + 1); }).Text(")");
}

// A parsed tree has bracket nodes wherever these three need them; one that the query model has put together may not.
void TSQLExpressionNot::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Not").Space(4);
    if (IsList(Operand))
        out.Bracketed(Operand);
    else
        out.Node(Operand);
}

void TSQLExpressionAnd::DoBuildSQL(TSQLWriter out) const {
    for (const auto& item : Items) {
        if (item != Items.front())
            out.Space(1).Keyword("And").Space(1);
        // AND binds more tightly than OR, so an Or of a and b beside c has to be written "(a Or b)
        // And c". The reverse case in TSQLExpressionOr needs no brackets.
        if (item->Is<TSQLExpressionOr>())
            out.Bracketed(item);
        else
            out.Node(item);
    }
}

void TSQLExpressionOr::DoBuildSQL(TSQLWriter out) const {
    for (const auto& item : Items) {
        if (item != Items.front())
            out.Space(0).Keyword("Or").Space(0);
        out.Node(item);
    }
}

void TSQLExpressionAnd::BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat& format, int level) const {
    // Brackets add a level of their own. In "a AND (b OR c)" the AND has level 0, the brackets 1
    // and the OR 2, so nlTopmostLogical breaks the line after the AND only.
    const bool newLine = format.NewLineAfter == nlAllLogical || (format.NewLineAfter == nlTopmostLogical && level == 0);
    BuildConditionList(out, *this, "And", newLine, format, level, [&](const TSQLExpressionPtr& item) {
        return out.Builder.ParenthesizeSingleCriterion || IsList(item);
    });
}

void TSQLExpressionOr::BuildConditionSQL(TSQLWriter out, const TSQLBuilderConditionFormat& format, int level) const {
    // At level 0 an OR breaks for every setting but nlNone, while an AND breaks there only for
    // nlAllLogical and nlTopmostLogical.
    const bool newLine = format.NewLineAfter == nlAllLogical || (format.NewLineAfter != nlNone && level == 0);
    BuildConditionList(out, *this, "Or", newLine, format, level, [&](const TSQLExpressionPtr& item) {
        // An OR with a single item writes no connective, so that item gets no brackets whatever
        // the options say.
        return GetCount() > 1 &&
               (IsList(item) ? out.Builder.ParenthesizeANDGroups : out.Builder.ParenthesizeSingleCriterion);
    });
}

// Items keep their order, and the other list stays behind empty. Its extender is copied only if
// both lists have one, and then replaces the contents of this list's extender.
void TSQLExpressionLogicalCollection::AddItemsFrom(TSQLExpressionLogicalCollection& other, bool negate) {
    if (Extender() && other.Extender())
        Extender()->Assign(*other.Extender());
    for (TSQLExpressionPtr& item : std::exchange(other.Items, {}))
        Add(negate ? Negate(std::move(item)) : std::move(item));
}

const TastNode* SkipBrackets(const TastNode* node) {
    while (const auto* const brackets = NodeAs<TSQLExpressionBrackets>(node))
        node = brackets->Operand.get();
    return node;
}

TastNode* SkipBrackets(TastNode* node) {
    return const_cast<TastNode*>(SkipBrackets(static_cast<const TastNode*>(node)));
}

// Looks for the left operand in the first item of a list and below brackets and negations, and
// changes the tree only where there is none. The returned pointer is not an owner: it is valid as
// long as the expression keeps that operand. Null comes back for a null expression or an empty
// list.
TSQLExpressionItem* AsCondition(TSQLExpressionPtr& expression) {
    if (!expression)
        return nullptr;
    if (auto* const operation = NodeAs<TSQLExpressionOperation>(expression); operation && StartsWithOperand(*operation))
        return operation->Operand.get();
    if (auto* const brackets = NodeAs<TSQLExpressionBrackets>(expression))
        return AsCondition(brackets->Operand);
    if (auto* const list = NodeAs<TSQLExpressionLogicalCollection>(expression))
        return list->Items.empty() ? nullptr : AsCondition(list->Items.front());
    if (auto* const negation = NodeAs<TSQLExpressionNot>(expression)) {
        const TSQLExpressionItem* const former = negation->Operand.get();
        TSQLExpressionItem* const left = AsCondition(negation->Operand);
        // The operand itself comes back only if it has just been wrapped as "x = True", so "NOT x"
        // can become "x = False". In "NOT a = 1" the result is a, not the comparison, and in "NOT
        // (x)" it is x, not the brackets, so both keep their NOT.
        if (left && left == former) {
            SoleKeyword(NodeAs<TSQLExpressionOperatorBinary>(negation->Operand)->Right)->Text = "False";
            expression = std::move(negation->Operand);
        }
        return left;
    }
    // Moving the owner into the comparison does not move the node, so this pointer stays good.
    TSQLExpressionItem* const left = expression.get();
    auto truth = std::make_unique<TSQLExpressionConstant>(left->Context());
    truth->AddKeyword("True");
    auto comparison =
        std::make_unique<TSQLExpressionOperatorBinary>(left->Context(), std::move(expression), "=", std::move(truth));
    // Without this mark SimplifyTrueFalseComparisons would leave the comparison in place when x is
    // a plain value such as a column.
    comparison->Implied = true;
    expression = std::move(comparison);
    return left;
}

TSQLExpressionPtr DetachFromBrackets(TSQLExpressionPtr expression) {
    while (auto* const brackets = NodeAs<TSQLExpressionBrackets>(expression))
        expression = std::move(brackets->Operand);
    return expression;
}

// Works from the top down, so that a NOT has reached the items before they are normalized
// themselves. For "NOT (a OR b) AND c" the first item becomes "NOT a AND NOT b", which is then
// merged into "NOT a AND NOT b AND c". Brackets around the whole list stay.
TSQLExpressionPtr NormalizeLogicalExpression(TSQLExpressionPtr expression) {
    expression = ApplyDeMorgan(DropDoubleNegations(std::move(expression)));
    auto* const list = BelowBrackets<TSQLExpressionLogicalCollection>(expression);
    if (!list)
        return expression;
    // The items are taken out first, because the loop adds the survivors to the same list.
    for (TSQLExpressionPtr& item : std::exchange(list->Items, {})) {
        item = NormalizeLogicalExpression(std::move(item));
        auto* const inner = BelowBrackets<TSQLExpressionLogicalCollection>(item);
        // Only a list with the same connective can be merged; an AND within an OR stays a list of
        // its own.
        if (inner && &inner->ClassType() == &list->ClassType())
            list->AddItemsFrom(*inner);
        else if (SkipBrackets(item.get()))
            list->Add(KeepsBrackets(item) ? std::move(item) : DetachFromBrackets(std::move(item)));
    }
    return list->Items.empty() ? nullptr : std::move(expression);
}

TSQLExpressionPtr NormalizeCondition(TSQLExpressionPtr expression) {
    return NormalizeLogicalExpression(DetachFromBrackets(std::move(expression)));
}

// Undoes what AsCondition added, so "x = False" made from "NOT x" is "NOT x" again. It descends
// through lists, negations and brackets, but not into the operands of other operations.
TSQLExpressionPtr SimplifyTrueFalseComparisons(TSQLExpressionPtr expression) {
    if (auto* const list = NodeAs<TSQLExpressionLogicalCollection>(expression)) {
        for (TSQLExpressionPtr& item : list->Items)
            item = SimplifyTrueFalseComparisons(std::move(item));
    } else if (NodeAs<TSQLExpressionNot>(expression) || NodeAs<TSQLExpressionBrackets>(expression)) {
        TSQLExpressionPtr& operand = NodeAs<TSQLExpressionExpressionItem>(expression)->Operand;
        operand = SimplifyTrueFalseComparisons(std::move(operand));
    } else if (auto* const binary = NodeAs<TSQLExpressionOperatorBinary>(expression)) {
        const TastTokenKeyword* const truth = SoleKeyword(binary->Right);
        // A comparison from the text goes only if its left side is a condition: "(a > 1) = True"
        // becomes "(a > 1)", while "flag = True" on a column stays as written.
        if (!truth || !binary->Operand || binary->GetOperatorText() != u"=" ||
            !(binary->Implied || binary->Operand->IsCondition()))
            return expression;
        if (SameText(truth->Text, u"True"))
            return std::move(binary->Operand);
        if (SameText(truth->Text, u"False"))
            return Negate(std::move(binary->Operand));
    }
    return expression;
}
