/*
 * Turns parse nodes of values, conditions and types into expression nodes. AddExpressionRules
 * registers each function under the rule or label it serves. Node functions build from the parse
 * node alone, while Suffix functions also receive the expression already built to their left and
 * wrap it, which is how chains of operators grow from left to right. That left side is null in a
 * criterion, so it has to be passed on or tested, not dereferenced.
 */
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/ast/parsing/CommonRules.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;

// Values

template <typename Expression>
TastNodePtr AroundOperand(TBuilder& builder, const TNode& node) {
    // The operand is built first and handed to the constructor of the wrapping node, as for
    // brackets and NOT.
    return builder.New<Expression>(builder.Build(builder.Operand(node)));
}

// Fits any expression type with a Query field, which is why scalar queries, EXISTS and singular
// share it.
template <typename Expression>
TastNodePtr AroundSubQuery(TBuilder& builder, const TNode& node) {
    auto expression = builder.New<Expression>();
    builder.Fill(expression->Query, builder.Operand(node));
    return expression;
}

TastNodePtr Prefix(TBuilder& builder, const TNode& node) {
    // The operand may itself be a prefix, so - -x becomes two nested nodes.
    return builder.New<TSQLExpressionOperatorPrefix>(builder.Build(&node.Children.back()), node.Children[0].Text());
}

TastNodePtr Column(TBuilder& builder, const TNode& node) {
    auto column = builder.New<TSQLExpressionColumn>();
    builder.Fill(column->Column, builder.Operand(node));
    return column;
}

// The marker and the name are one token in some dialects and two in others.
TastNodePtr Parameter(TBuilder& builder, const TNode& node) {
    auto parameter = builder.New<TSQLExpressionParameter>();
    // A token ":id" is split into the marker ":" and the name "id". If the token is just ":", the
    // name comes from the second child, and a marker without a name has no such child.
    const QString& text = node.FirstToken().Token->Text;
    parameter->Marker = builder.New<TastTokenSymbol>(text.first(1));
    if (text.size() > 1)
        parameter->ParamName = builder.New<TastToken>(text.sliced(1));
    else
        builder.Fill(parameter->ParamName, node.Children.size() > 1 ? &node.Children[1] : nullptr);
    return parameter;
}

TastNodePtr Tuple(TBuilder& builder, const TNode& node) {
    auto tuple = builder.New<TSQLExpressionExpressionsList>();
    tuple->ValueList = BuildList<TSQLExpressionsList>(builder, node);
    return tuple;
}

// Wraps the list of words in an expression, so that a form like EXTRACT(YEAR FROM x) can stand
// wherever a value can. The rule "words" makes the bare list.
TastNodePtr Phrase(TBuilder& builder, const TNode& node) {
    auto phrase = builder.New<TSQLExpressionNodesList>();
    phrase->NodeList = BuildWords<TastNodeWithList>(builder, node);
    return phrase;
}

// Empty brackets give null instead of an empty list; FunctionCall deals with that case.
TastNodePtr ArgumentList(TBuilder& builder, const TNode& node) {
    return node.Children.empty() ? nullptr : BuildList<TSQLExpressionsList>(builder, node);
}

// A keyword used as a function name builds to a single token, other names to a qualified name. The
// token becomes a name of one part, so that callers handle a single type.
std::unique_ptr<TSQLQualifiedName> FunctionName(TBuilder& builder, const TNode& node) {
    TastNodePtr name = builder.Build<TastNode>(&node);
    if (!name->Is<TastToken>())
        return NodeCast<TSQLQualifiedName>(std::move(name));
    auto qualified = builder.New<TSQLQualifiedName>();
    qualified->AppendPart(NodeCast<TastToken>(std::move(name)));
    return qualified;
}

// Decides between a plain function and an aggregate. A star settles it without asking the context;
// otherwise any of its three tests makes the call an aggregate.
TastNodePtr FunctionCall(TBuilder& builder, const TNode& node) {
    auto name = FunctionName(builder, node.Children.front());
    auto arguments = builder.Build<TastNodeWithList>(node.Find("ArgumentList"));
    // ALL is what a call means without a quantifier, so it is recorded as None.
    const auto quantifier = node.Has("DISTINCT") ? TSQLCallQuantifier::Distinct : TSQLCallQuantifier::None;
    const bool star = node.Has("*");

    TvqBaseSQLContext& context = builder.Context;
    if (!star && !context.IsAggregateFunction(*name) && !context.IsAggregateWithoutDistinct(*name) &&
        !context.IsCustomAggregate(*name)) {
        auto function = builder.New<TSQLExpressionFunction>();
        // The name may be moved only now, after the context has examined it.
        function->Name = std::move(name);
        function->Quantifier = quantifier;
        function->Arguments = std::move(arguments);
        return function;
    }
    auto aggregate = builder.New<TSQLExpressionAggregate>();
    aggregate->Name = std::move(name);
    aggregate->Quantifier = quantifier;
    // Without a list the node writes "*", and rank() is not rank(*).
    if (!star) {
        context.NormalizeAggregateName(*aggregate->Name);
        // A call such as rank() has no arguments, yet needs an empty list here, because a null
        // Argument is what stands for the star.
        aggregate->Argument = arguments ? std::move(arguments) : builder.New<TSQLExpressionsList>();
    }
    return aggregate;
}

// The words FROM and FOR are not kept: SUBSTRING(a FROM 2 FOR 3) gets the plain argument list a,
// 2, 3.
TastNodePtr SubstringExpression(TBuilder& builder, const TNode& node) {
    auto substring = builder.New<TSQLExpressionFunctionSubString>();
    substring->Arguments = BuildList<TSQLExpressionsList>(builder, node);
    return substring;
}

TastNodePtr CaseExpression(TBuilder& builder, const TNode& node) {
    auto expression = builder.New<TSQLExpressionCaseFunction>();
    // Remembers which operand follows ELSE, as by its type it cannot be told from the operand
    // after CASE.
    const TNode* otherwise = node.After("ELSE");
    for (const TNode* operand : builder.Operands(node)) {
        TastNodePtr part = builder.Build<TastNode>(operand);
        // In CASE x WHEN 1 THEN 2 ELSE 3 END, the WHEN part is added as an item, 3 is the
        // ElseResult, and x, being neither, is the CaseOperand.
        if (NodeAs<TSQLCaseFunctionItem>(part))
            expression->Add(NodeCast<TSQLCaseFunctionItem>(std::move(part)));
        else
            (operand == otherwise ? expression->ElseResult : expression->CaseOperand) =
                NodeCast<TSQLExpressionItem>(std::move(part));
    }
    return expression;
}

// Serves both forms of CASE, so WhenExpr holds either a value to compare with or a whole
// condition.
TastNodePtr When(TBuilder& builder, const TNode& node) {
    auto item = builder.New<TSQLCaseFunctionItem>();
    builder.Fill(item->WhenExpr, node.After("WHEN"));
    builder.Fill(item->ThenExpr, node.After("THEN"));
    return item;
}

TastNodePtr CastExpression(TBuilder& builder, const TNode& node) {
    auto cast = builder.New<TSQLExpressionCast>(builder.Build(builder.Operand(node)));
    builder.Fill(cast->TargetType, node.After("AS"));
    return cast;
}

// Keeps the type as its sequence of words, length and precision included, without interpreting it.
TastNodePtr StandardType(TBuilder& builder, const TNode& node) {
    auto type = builder.New<TSQLTypeStandard>();
    type->TypeTokens = BuildWords<TastNodeWithList>(builder, node);
    return type;
}

TastNodePtr UserType(TBuilder& builder, const TNode& node) {
    auto type = builder.New<TSQLTypeUser>();
    builder.Fill(type->TypeName, builder.Operand(node));
    return type;
}

// Suffixes

// A list to the left can only be this chain's own: any other stands in brackets.
template <typename List>
TSQLExpressionPtr Connective(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    // For a OR b OR c the first call makes a list of a and b, and the second finds that list on
    // the left and adds c, so the chain stays flat. In a AND b OR c the AND list is of another
    // type and becomes the first item of a new OR list.
    if (!NodeAs<List>(left)) {
        auto list = builder.New<List>();
        // In a criterion nothing stands to the left, and the list begins with the right side.
        if (left)
            list->Add(std::move(left));
        left = std::move(list);
    }
    if (TSQLExpressionPtr right = builder.Build(builder.Operand(node)))
        NodeAs<List>(left)->Add(std::move(right));
    return left;
}

// Here node is the part after the sign, with the quantifier and the set; the sign comes from
// Binary.
TSQLExpressionPtr Quantified(TBuilder& builder, const TNode& node, TSQLExpressionPtr left, const QString& sign) {
    const TNode* set = builder.Operand(node);
    // The pointer to a member fixes both the comparison type and the type of its set, so the two
    // cannot be mismatched. It moves left away, so just one call may be made.
    const auto make = [&]<typename Comparison, typename Set>(std::unique_ptr<Set> Comparison::*field) {
        auto comparison = builder.New<Comparison>(std::move(left), sign);
        // Which counts the words from 1, so the enum must have SOME at 1 and ANY at 2; ALL is the
        // case in which neither is found.
        comparison->Quantifier = static_cast<TSQLSetQuantifier>(node.Which({"SOME", "ANY"}));
        builder.Fill((*comparison).*field, set);
        return comparison;
    };
    if (set->Name() == "SubQuery")
        return make(&TSQLExpressionCompWithSubQuery::Query);
    if (set->Name() == "ExpressionList")
        return make(&TSQLExpressionCompWithSetSetOfExpressions::ValueList);
    // Any other operand is taken as a single expression that yields the set.
    return make(&TSQLExpressionCompWithSetExpression::SetExpression);
}

// Each operator takes all that was built before it as its left side, so a - b - c is read as (a -
// b) - c.
TSQLExpressionPtr Binary(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    const QString sign = node.Children.front().Text();
    const TNode& right = node.Children.back();
    if (right.Name() == "QuantifiedSubQuery")
        return Quantified(builder, right, std::move(left), sign);
    return builder.New<TSQLExpressionOperatorBinary>(std::move(left), sign, builder.Build(&right));
}

// Shared by the predicates that allow NOT within them, as in x NOT IN or IS NOT NULL; a NOT in
// front of a whole condition is a node of its own.
template <typename Predicate>
std::unique_ptr<Predicate> Negatable(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto predicate = builder.New<Predicate>(std::move(left));
    predicate->NotFlag = node.Has("NOT");
    return predicate;
}

TSQLExpressionPtr Is(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    // The numbers follow the order of the words in the list, so the two must be changed together.
    // NULL is not listed and falls to the default.
    switch (node.Which({"TRUE", "FALSE", "UNKNOWN", "NAN", "EMPTY"})) {
    case 1: return Negatable<TSQLExpressionIsTrue>(builder, node, std::move(left));
    case 2: return Negatable<TSQLExpressionIsFalse>(builder, node, std::move(left));
    case 3: return Negatable<TSQLExpressionIsUnknown>(builder, node, std::move(left));
    case 4: return Negatable<TSQLExpressionIsNaN>(builder, node, std::move(left));
    case 5: return Negatable<TSQLExpressionIsEmpty>(builder, node, std::move(left));
    default: return Negatable<TSQLExpressionIsNull>(builder, node, std::move(left));
    }
}

// The words between NOT and the pattern name the operator: Like, Similar To.
TSQLExpressionPtr Like(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto like = Negatable<TSQLExpressionLikeTemplate>(builder, node, std::move(left));
    const TNode* pattern = builder.Operand(node);
    QStringList words;
    // Starts behind NOT, if there is one, and runs up to the pattern, which must be a direct child
    // of the node for the loop to end. For NOT SIMILAR TO x, the collected words are SIMILAR and
    // TO.
    for (const TNode* word = &node.Children[like->NotFlag ? 1 : 0]; word != pattern; ++word)
        words.append(word->Element->Spelling);
    like->KeywordText = words.join(' ');
    builder.Fill(like->Pattern, pattern);
    builder.Fill(like->Escape, node.After("ESCAPE"));
    return like;
}

// The bounds are found by the words before them, so in BETWEEN 1 AND 5 the low one is 1 and the
// high one 5.
TSQLExpressionPtr Between(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto between = Negatable<TSQLExpressionBetween>(builder, node, std::move(left));
    builder.Fill(between->Low, node.After("BETWEEN"));
    builder.Fill(between->High, node.After("AND"));
    return between;
}

TSQLExpressionPtr In(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    // A subquery and a list of values give different node types, so the query has to be looked for
    // first.
    if (const TNode* query = node.Find("SubQuery")) {
        auto in = Negatable<TSQLExpressionInSubQuery>(builder, node, std::move(left));
        builder.Fill(in->Query, query);
        return in;
    }
    auto in = Negatable<TSQLExpressionInSet>(builder, node, std::move(left));
    builder.Fill(in->Values, builder.Operand(node));
    return in;
}

}  // namespace

// Names with a capital are rules of the grammar, the others labels within rules. A name must match
// the grammar exactly: operator[] creates an entry for an unknown one, but no symbol will point to
// it.
void AddExpressionRules(TvqBuildRules& rules) {
    rules["words"].Node = BuildWords<TastNodeWithList>;
    rules["phrase"].Node = Phrase;
    rules["Literal"].Node = rules["constant"].Node = BuildWords<TSQLExpressionConstant>;
    // The common grammar itself does not use column, parameter, tuple, scalarQuery or singular; a
    // dialect can put these labels in the rules it adds.
    rules["column"].Node = Column;
    rules["parameter"].Node = Parameter;
    rules["brackets"].Node = AroundOperand<TSQLExpressionBrackets>;
    rules["not"].Node = AroundOperand<TSQLExpressionNot>;
    rules["prefix"].Node = Prefix;
    rules["tuple"].Node = Tuple;
    rules["scalarQuery"].Node = AroundSubQuery<TSQLExpressionSelect>;
    rules["exists"].Node = AroundSubQuery<TSQLExpressionExists>;
    rules["singular"].Node = AroundSubQuery<TSQLExpressionSingular>;
    rules["ExpressionList"].Node = BuildList<TSQLExpressionsList>;
    rules["ArgumentList"].Node = ArgumentList;
    rules["FunctionCall"].Node = FunctionCall;
    rules["SubstringExpression"].Node = SubstringExpression;
    rules["CaseExpression"].Node = CaseExpression;
    rules["when"].Node = When;
    rules["CastExpression"].Node = CastExpression;
    rules["standardType"].Node = StandardType;
    rules["userType"].Node = UserType;

    // These labels stand behind an expression that is already built, hence Suffix and not Node.
    rules["or"].Suffix = Connective<TSQLExpressionOr>;
    rules["and"].Suffix = Connective<TSQLExpressionAnd>;
    rules["binary"].Suffix = Binary;
    rules["is"].Suffix = Is;
    rules["like"].Suffix = Like;
    rules["between"].Suffix = Between;
    rules["in"].Suffix = In;
}
