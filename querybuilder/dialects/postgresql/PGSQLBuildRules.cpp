/*
 * Turns parse nodes of the PostgreSQL grammar into syntax tree nodes. AddBuildRules links each
 * function to a name in the grammar, either a rule such as LimitClause or a label such as
 * typeCast. Node functions build from the parse node alone, while suffix functions also receive
 * the expression to their left, take ownership of it and return a larger one around it. Clause
 * entries put the finished node into a field of a PostgreSQL extender.
 */
#include "querybuilder/ast/nodes/Predicates.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/postgresql/PGSQLGrammar.h"
#include "querybuilder/dialects/postgresql/PGSQLNodes.h"

namespace {

using TBuilder = TvqTreeBuilder;
using TNode = TvqParseNode;

// Queries

TastNodePtr IntoClause(TBuilder& builder, const TNode& node) {
    auto into = builder.New<TPgSQLSelectIntoClause>();
    // The grammar accepts both spellings, and they set the same flag. INTO TEMP TABLE t gives
    // Temporary true and the table name t; the optional word TABLE is not recorded.
    into->Temporary = node.Has("TEMPORARY") || node.Has("TEMP");
    builder.Fill(into->TableName, builder.Operand(node));
    return into;
}

TastNodePtr LimitClause(TBuilder& builder, const TNode& node) {
    auto limit = builder.New<TSQLLimit>();
    // The operand is used without a null check, which holds because the grammar makes the number
    // mandatory after LIMIT. The count is kept as text, so its size is not limited by an integer
    // type. OFFSET works the same way.
    limit->RowCount = builder.Operand(node)->Text();
    return limit;
}

TastNodePtr OffsetClause(TBuilder& builder, const TNode& node) {
    auto offset = builder.New<TSQLOffset>();
    offset->RowOffset = builder.Operand(node)->Text();
    return offset;
}

// Operators

// Gives the operation the operator with which the form begins.
TSQLExpressionPtr WithOperator(TBuilder& builder, const TNode& form, TSQLExpressionPtr expression) {
    // The expression passed in must be an operator node of some kind, whether prefix, postfix or
    // binary. The cast takes it over, so the caller's pointer is given up.
    auto operation = NodeCast<TSQLExpressionOperator>(std::move(expression));
    // Works only because each form that gets here starts with its operator: the left operand is
    // not part of the form but arrives through the expression.
    const TNode& sign = form.Children.front();
    // Tells the long spelling from a plain sign. For a OPERATOR(s.@) b the node gets the operator
    // @ and the schema s; for a @ b it gets a plain operator with the text @.
    if (sign.Has("OPERATOR")) {
        auto qualified = builder.New<TPGSQLOperator>(sign.Find("Operator")->Text());
        builder.Fill(qualified->Schema, sign.Find("Identifier"));
        operation->Operator = std::move(qualified);
    } else {
        operation->Operator = builder.New<TSQLOperator>(sign.Text());
    }
    return operation;
}

TastNodePtr UserPrefix(TBuilder& builder, const TNode& node) {
    // The operator is the first child and the operand the last, so the operand is built from the
    // back of the list and WithOperator reads the front.
    return WithOperator(builder, node, builder.New<TSQLExpressionOperatorPrefix>(builder.Build(&node.Children.back())));
}

// The form holds nothing but the operator, as in 5 !, where the operand 5 has already been built
// and arrives as left.
TSQLExpressionPtr Postfix(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    return WithOperator(builder, node, builder.New<TSQLExpressionOperatorPostfix>(std::move(left)));
}

// Serves both ISNULL and NOTNULL. The parse node is ignored because the keyword adds nothing to
// what the type Test already says.
template <typename Test>
TSQLExpressionPtr NullTest(TBuilder& builder, const TNode&, TSQLExpressionPtr left) {
    return builder.New<Test>(std::move(left));
}

TastNodePtr OverlapsPredicate(TBuilder& builder, const TNode& node) {
    auto overlaps = builder.New<TSQLExpressionOverlaps>();
    // Operands are counted in written order across both brackets: (a, b) OVERLAPS (c, d) gives a
    // and b as the first period, c and d as the second.
    builder.Fill(overlaps->Start1, builder.Operand(node, 0));
    builder.Fill(overlaps->End1, builder.Operand(node, 1));
    builder.Fill(overlaps->Start2, builder.Operand(node, 2));
    builder.Fill(overlaps->End2, builder.Operand(node, 3));
    return overlaps;
}

// Values

TSQLExpressionPtr Subscript(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto selection = builder.New<TPGSQLExpressionArraySelection>(std::move(left));
    builder.Fill(selection->Subscript, builder.Operand(node, 0));
    // The grammar makes the part after the colon optional. In a[2:5] operand 0 is 2 and operand 1
    // is 5, while a[2] has operand 0 alone.
    builder.Fill(selection->SliceUpperBound, builder.Operand(node, 1));
    return selection;
}

// The expression built so far becomes the source of the cast. In x::int::text the cast to int is
// therefore the inner one and the cast to text wraps it.
TSQLExpressionPtr TypeCast(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto cast = builder.New<TSQLExpressionCastOperator>(std::move(left));
    builder.Fill(cast->TargetType, builder.Operand(node));
    return cast;
}

// Selects a field of a bracketed expression or a positional parameter, as in (r).name or $1.name,
// the two places where the grammar allows this label.
TSQLExpressionPtr Field(TBuilder& builder, const TNode& node, TSQLExpressionPtr left) {
    auto selection = builder.New<TSQLExpressionFieldSelection>(std::move(left));
    builder.Fill(selection->Field, builder.Operand(node));
    return selection;
}

TastNodePtr PositionalParam(TBuilder& builder, const TNode& node) {
    auto parameter = builder.New<TPGSQLPositionalParam>();
    // Holds the number without the dollar sign, so $1 gives the text 1.
    parameter->ParamNumber = builder.Operand(node)->Text();
    return parameter;
}

}  // namespace

// The names used as keys must match the rule names and labels in the grammar exactly; after a
// rename on one side the function would no longer be tied to its form.
void pgsql::AddBuildRules(TvqBuildRules& rules) {
    rules.SetOperatorsAsWritten = true;

    // The extender differs by clause: INTO belongs to a single SELECT, whereas LIMIT and OFFSET
    // belong to the statement around it and apply after a UNION.
    rules["IntoClause"] = {.Node = IntoClause,
                           .Clause = IntoField(&TPgSQLSubQuerySelectExpressionExtender::IntoClause)};
    rules["LimitClause"] = {.Node = LimitClause, .Clause = IntoField(&TPgSQLSubSelectStatementExtender::Limit)};
    rules["OffsetClause"] = {.Node = OffsetClause, .Clause = IntoField(&TPgSQLSubSelectStatementExtender::Offset)};

    // Captures a copy of the common binary suffix at this moment. The rule for binary has to be
    // filled in before this function runs, and replacing it later would not change userBinary. The
    // common suffix builds the operation with both operands, then WithOperator puts in the
    // operator as PostgreSQL wrote it, with its schema if there is one.
    rules["userBinary"].Suffix = [binary = rules["binary"].Suffix](TBuilder& builder, const TNode& node,
                                                                   TSQLExpressionPtr left) {
        return WithOperator(builder, node, binary(builder, node, std::move(left)));
    };
    rules["userPrefix"].Node = UserPrefix;
    rules["postfix"].Suffix = Postfix;
    rules["notNull"].Suffix = NullTest<TSQLExpressionNotNull>;
    rules["isNull"].Suffix = NullTest<TSQLExpressionIsNullOp>;
    rules["OverlapsPredicate"].Node = OverlapsPredicate;

    rules["subscript"].Suffix = Subscript;
    rules["typeCast"].Suffix = TypeCast;
    rules["field"].Suffix = Field;
    rules["positionalParam"].Node = PositionalParam;
}
