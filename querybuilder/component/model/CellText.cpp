/*
 * Turns the text typed into a grid cell into syntax nodes by trying one reading after another,
 * from the most specific to the loosest, and ends with a string constant when none fits. The
 * helpers return null for a reading that does not apply, which sends control to the next one, so
 * the order of the attempts decides what an ambiguous text means. Column names are looked up
 * through the row's union sub-query, and operators and quoting come from the dialect.
 */
#include "querybuilder/component/model/CellText.h"

#include <ranges>

#include <QRegularExpression>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Predicates.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/UnionSubQuery.h"

namespace {

TSQLExpressionPtr CreateString(TvqBaseSQLContext& context, const QString& value) {
    auto constant = std::make_unique<TSQLExpressionConstant>(context);
    constant->AddString(context.RequireSyntaxProvider().QuoteString(value));
    return constant;
}

// The user may have put the quotes around a value already.
TSQLExpressionPtr CreateValue(TvqBaseSQLContext& context, const QString& text) {
    // The size test keeps a single quote character from counting as both the opening and the
    // closing quote. Quotes found here are stripped before QuoteString adds its own, so 'abc' and
    // abc give the same constant.
    const bool quoted = text.size() >= 2 && text.startsWith('\'') && text.endsWith('\'');
    return CreateString(context, quoted ? DequoteIdentifier(text, u"'", u"'") : text);
}

// The left operand stays null, which is how a criterion refers to the row's own expression. The
// right operand must not be null, and its context is read before it is moved into the new node.
TSQLExpressionPtr CreateComparison(const QString& operatorText, TSQLExpressionPtr right) {
    TvqBaseSQLContext& context = right->Context();
    return std::make_unique<TSQLExpressionOperatorBinary>(context, nullptr, operatorText, std::move(right));
}

TSQLExpressionPtr CreateLike(TvqBaseSQLContext& context, const QString& pattern) {
    auto like = std::make_unique<TSQLExpressionLikeTemplate>(context);
    like->KeywordText = "Like";
    like->Pattern = CreateValue(context, pattern);
    return like;
}

// A percent sign anywhere makes the text a pattern: A% becomes Like 'A%', while A becomes = 'A'.
TSQLExpressionPtr ReadValue(TvqBaseSQLContext& context, const QString& text) {
    return text.contains('%') ? CreateLike(context, text) : CreateComparison("=", CreateValue(context, text));
}

// The column of the last datasource that has a field of this plain name, or null.
TSQLExpressionPtr FindColumn(const TvqSelectItem& row, const QString& text) {
    TSQLQualifiedName name(row.SQLContext());
    name.AppendIdentifier(text, false);
    const std::vector<TvqDatasource*> datasources = row.SelectList().UnionSubQuery().GetDatasources();
    for (const TvqDatasource* const datasource : datasources | std::views::reverse) {
        if (datasource->FindField(name))
            return CreateColumn(*datasource, name);
    }
    return nullptr;
}

// A row with no bound datasource, no field name or no known field counts as not holding text, so a
// number typed there stays a number.
bool HoldsText(const TvqSelectItem& row) {
    using enum TFieldType;
    const TvqDatasource* const datasource = row.SelectList().UnionSubQuery().DatasourceOf(row.BoundSource());
    const TvqMetadataField* const field =
        datasource && row.FieldName() ? datasource->FindField(*row.FieldName()) : nullptr;
    static constexpr std::array kTypes{ftString,  ftFixedChar, ftWideString, ftMemo,
                                       ftFmtMemo, ftBlob,      ftGraphic,    ftOraClob};
    return field && std::ranges::count(kTypes, field->FieldType) > 0;
}

// Accepts an optional sign, digits with an optional fraction, and an exponent: 12, -.5, 1. and 1e3
// match, while 1,5 and a lone point do not.
bool IsNumber(const QString& text) {
    static const QRegularExpression kNumber(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    return kNumber.match(text).hasMatch();
}

// Rewrites the short forms, in any letter case: null and = null become Is Null; not null, <>null
// and != null become Is Not Null. Any other text comes back unchanged.
QString SpellOutNullTest(const QString& text) {
    static const QRegularExpression kIsNull(R"(^(= ?)?null$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kIsNotNull(R"(^(not |<> ?|!= ?)null$)", QRegularExpression::CaseInsensitiveOption);
    if (kIsNull.match(text).hasMatch())
        return "Is Null";
    return kIsNotNull.match(text).hasMatch() ? "Is Not Null" : text;
}

TSQLExpressionPtr ParseExpression(TvqBaseSQLContext& context, const QString& text) {
    try {
        return context.ParseExpression(text);
    } catch (const EvqSQLError&) {
        return nullptr;
    }
}

// The column that a text like "t.a" names, when its field is known; else null.
TSQLExpressionPtr FindQualifiedColumn(const TvqSelectItem& row, const QString& text) {
    TSQLExpressionPtr expression = ParseExpression(row.SQLContext(), text);
    auto* const column = NodeAs<TSQLExpressionColumn>(expression);
    // The metadata field tested below is looked up by binding the column to the row's scope, so
    // the binding has to come first.
    if (column)
        row.PrepareNode(*column);
    return column && column->Column->MetadataField ? std::move(expression) : nullptr;
}

TSQLExpressionPtr ParseCriterion(const TvqSelectItem& row, const QString& text) {
    const auto* const expression = NodeAs<TSQLExpressionItem>(row.Expression());
    // The parser is told whether the row's expression is itself a condition. A qualified column is
    // tried after this fails, and a result that is no condition becomes the right side of an
    // equality.
    TSQLExpressionPtr parsed = row.SQLContext().ParseCondition(text, false, expression && expression->IsCondition());
    if (!parsed)
        parsed = FindQualifiedColumn(row, text);
    if (!parsed)
        return nullptr;
    if (!parsed->IsCondition())
        return CreateComparison("=", std::move(parsed));
    return NormalizeCondition(std::move(parsed));
}

// An operator followed by a value that lacks its quotes; null when the text starts with no operator.
TSQLExpressionPtr ReadOperatorAndValue(TvqBaseSQLContext& context, const QString& text) {
    if (const QString like = "Like "; text.startsWith(like, Qt::CaseInsensitive))
        return CreateLike(context, text.sliced(like.size()).trimmed());
    const QStringList operators = context.RequireSyntaxProvider().GetComparisonOperators();
    // Going backwards matters when one operator begins another. If the dialect lists < before <=,
    // the text "<= 5" meets <= first and leaves the value 5; going forwards it would match < and
    // leave "= 5".
    for (const QString& symbol : operators | std::views::reverse) {
        if (text.startsWith(symbol, Qt::CaseInsensitive))
            return CreateComparison(symbol, CreateValue(context, text.sliced(symbol.size()).trimmed()));
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<TSQLSelectItem> ReadExpressionCell(const TvqSelectItem& row, const QString& text) {
    TvqBaseSQLContext& context = row.SQLContext();
    // A lone identifier is tried as a field of the datasources before the parser sees it, except
    // in a row that names reshaped columns.
    const bool column = context.IsPlainIdentifier(text) && !row.NamesReshapedColumns();
    TSQLExpressionPtr expression = column ? FindColumn(row, text) : nullptr;
    if (!expression) {
        // A parsed select item is returned whole. The readings after it yield a bare expression,
        // which is wrapped in an item below.
        if (auto item = context.ParseSelectItem(text))
            return item;
        expression = ParseExpression(context, text);
    }
    if (!expression)
        expression = context.ParseCondition(text);
    auto item = std::make_unique<TSQLSelectItemExpression>(context);
    item->Expression = expression ? std::move(expression) : CreateString(context, text);
    return item;
}

TSQLExpressionPtr ReadCriterionCell(const TvqSelectItem& row, const QString& text) {
    TvqBaseSQLContext& context = row.SQLContext();
    const QString trimmed = text.trimmed();
    if (IsNumber(trimmed)) {
        // The column's type decides how digits are read: 5 becomes = '5' for a text column and = 5
        // for any other.
        if (HoldsText(row))
            return ReadValue(context, trimmed);
        auto number = std::make_unique<TSQLExpressionConstant>(context);
        number->AddNumber(trimmed);
        return CreateComparison("=", std::move(number));
    }
    const QString condition = SpellOutNullTest(trimmed);
    if (context.IsPlainIdentifier(condition)) {
        TSQLExpressionPtr column = FindColumn(row, condition);
        // An identifier that names no field is taken as a value. ReadValue gets the text as typed,
        // outer spaces included, not the trimmed form.
        return column ? CreateComparison("=", std::move(column)) : ReadValue(context, text);
    }
    TSQLExpressionPtr criterion = ParseCriterion(row, condition);
    if (!criterion)
        criterion = ReadOperatorAndValue(context, condition);
    return criterion ? std::move(criterion) : ReadValue(context, text);
}
