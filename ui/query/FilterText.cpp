/*
 * Translates a filter between SQL text and the tree of criteria that the designer shows. Read
 * parses the text and turns its nodes into lists and comparisons, throwing an exception for what
 * the tree cannot hold. Write goes the other way, quoting field names and deciding for typed
 * values whether they are SQL, a date or plain text. Operators pass through tables whose order has
 * to match TFilterOperator in both directions.
 */
#include "ui/query/FilterText.h"

#include <QRegularExpression>
#include <QStringList>

#include "framework/Texts.h"
#include "framework/source/Tokenizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/nodes/Nodes.h"
#include "querybuilder/ast/parsing/BaseParser.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "ui/query/VireoQueryBuilderUtils.h"

namespace {

// Both in the order of TFilterOperator: as written, and with the operands changing places.
const QStringList kOperators{"=", "<>", "<", "<=", ">", ">=", "LIKE"};
// For 5 < Age the sign < is found at index 4, which stands for > in the first table, and so it
// becomes Age > 5. LIKE is absent because its operands cannot change places.
const QStringList kMirroredOperators{"=", "<>", ">", ">=", "<", "<="};

[[noreturn]] void RefuseCondition() {
    throw Exception(GetLocalizedText("sFilterUnsupportedCondition",
                                     "Designer can't visualize the filter condition.\r\n"
                                     "Perhaps it's too complex or is incorrect."));
}

TFilterCriteriaList& AddList(TFilterCriteriaList& list, TFilterBoolOperator boolOperator) {
    return std::get<TFilterCriteriaList>(list.Items.emplace_back(TFilterCriteriaList{boolOperator}));
}

TFilterCriteriaItem ItemOf(const TCoreField& field, qsizetype comparison, const TSQLExpressionItem& value) {
    // A negative index means that the operator is not in the table. A condition used as a value
    // has no place in an item either.
    if (comparison < 0 || value.IsCondition())
        RefuseCondition();
    // The SQL is stored as the shown text and also as the value, so WriteItem puts it back as it
    // is and does not guess at its type.
    return {field.Name, static_cast<TFilterOperator>(comparison), value.GetSQL(), value.GetSQL()};
}

// A date as a bare text would be read by the session's own date format.
std::optional<QString> AsDate(const QString& text) {
    static const QRegularExpression kIsoDate(R"(\A\d{4}-\d\d-\d\d( \d\d:\d\d(:\d\d)?)?\z)");
    const QString midnight = "0000-00-00 00:00:00";
    if (!kIsoDate.match(text).hasMatch())
        return std::nullopt;
    // The missing end is cut from midnight by length: 2024-02-29 has 10 characters and gets
    // 00:00:00 after a space, 2024-02-29 10:30 has 16 and gets :00.
    return Format("TO_DATE('%s', 'YYYY-MM-DD HH24:MI:SS')", text + midnight.sliced(text.size()));
}

}  // namespace

TFilterText::TFilterText(const TCoreDatabase& database, const TCoreFields& fields)
    : database_(database), fields_(fields), dialect_(VQBHelper::CreateSyntaxProviderForServer(database.Kind)) {
    context_.SetSyntaxProvider(dialect_.get());
}

TFilterText::~TFilterText() = default;

TFilterCriteriaList TFilterText::Read(const QString& text) {
    TFilterCriteriaList criteria;
    if (HasNonBlankText(text))
        AddCondition(*Parse(text), criteria, true);
    return criteria;
}

std::unique_ptr<TSQLExpressionItem> TFilterText::Parse(const QString& text) {
    // Read as a condition alone, so that nothing behind it can be dropped unseen.
    TvqBaseParser parser = dialect_->CreateParser(context_);
    std::unique_ptr<TSQLExpressionItem> condition = parser.ParseCondition(text);
    if (!condition) {
        throw Exception(GetLocalizedTextFmt("sFilterParseError",
                                            "Designer can't visualize the filter condition.\r\nParser error: %s",
                                            MessageToShow(parser.Error("Invalid condition."))));
    }
    // The criteria have no room for a comment, so it would be lost when they are written back.
    if (HasComment(text, database_.Kind))
        RefuseCondition();
    return condition;
}

// While top is true the list is the outermost one and can still take over the operator of the
// condition. For a = 1 and (b = 2 or c = 3) the outer list becomes And and holds the first
// comparison and a nested Or list. Brackets only pass top on, so a pair around the whole filter
// makes no difference.
void TFilterText::AddCondition(const TastNode& node, TFilterCriteriaList& list, bool top) const {
    using enum TFilterBoolOperator;
    if (const auto* brackets = NodeAs<TSQLExpressionBrackets>(&node)) {
        AddCondition(*brackets->Operand, list, top);
    } else if (const auto* negation = NodeAs<TSQLExpressionNot>(&node)) {
        AddCondition(*negation->Operand, AddList(list, NotAnd), false);
    } else if (const auto* operands = NodeAs<TSQLExpressionLogicalCollection>(&node)) {
        const TFilterBoolOperator boolOperator = node.Is<TSQLExpressionOr>() ? Or : And;
        if (top)
            list.BoolOperator = boolOperator;
        // The operands of not (a = 1 and b = 2) go straight into the NotAnd list, which already
        // joins by And. For not (a = 1 or b = 2) an Or list is put inside it.
        const bool fitsList = top || (boolOperator == And && list.BoolOperator == NotAnd);
        TFilterCriteriaList& target = fitsList ? list : AddList(list, boolOperator);
        for (const auto& operand : operands->Items)
            AddCondition(*operand, target, false);
    } else {
        list.Items.emplace_back(Comparison(node));
    }
}

TFilterCriteriaItem TFilterText::Comparison(const TastNode& node) const {
    if (const auto* binary = NodeAs<TSQLExpressionOperatorBinary>(&node)) {
        const QString symbol = binary->GetOperatorText() == "!=" ? "<>" : binary->GetOperatorText();
        // The left side is tried first, so where both sides are fields the right one becomes the
        // value.
        if (const TCoreField* field = FieldOf(binary->Operand.get()))
            return ItemOf(*field, kOperators.indexOf(symbol), *binary->Right);
        if (const TCoreField* field = FieldOf(binary->Right.get()))
            return ItemOf(*field, kMirroredOperators.indexOf(symbol), *binary->Operand);
    }
    const auto* like = NodeAs<TSQLExpressionLikeTemplate>(&node);
    // An item cannot express NOT LIKE or an ESCAPE clause, so both end in the refusal below.
    // Another keyword in the same kind of node is missing from the table and is refused by ItemOf.
    if (const TCoreField* field = like && !like->NotFlag && !like->Escape ? FieldOf(like->Operand.get()) : nullptr)
        return ItemOf(*field, kOperators.indexOf(like->KeywordText.toUpper()), *like->Pattern);
    RefuseCondition();
}

const TCoreField* TFilterText::FieldOf(const TastNode* node) const {
    if (!NodeAs<TSQLExpressionColumn>(node))
        return nullptr;
    // A name without quotes stands for its capitals, so it is a field only when it is written in them.
    const QString written = node->GetSQL();
    const auto field = std::ranges::find_if(fields_, [&](const TCoreField& each) {
        return written == database_.QuoteExactName(each.Name) || (written == each.Name && written == written.toUpper());
    });
    return field == fields_.end() ? nullptr : &*field;
}

QString TFilterText::Write(const TFilterCriteriaList& criteria) {
    return WriteMembers(criteria, false);
}

// Only a nested list of several members needs brackets: a = 1 AND (b = 2 OR c = 3). A NotAnd list
// brings its own, whatever its place.
QString TFilterText::WriteMembers(const TFilterCriteriaList& list, bool nested) {
    QStringList members;
    for (const auto& member : list.Items) {
        const auto* item = std::get_if<TFilterCriteriaItem>(&member);
        members << (item ? WriteItem(*item) : WriteMembers(std::get<TFilterCriteriaList>(member), true));
    }
    // Members without text, such as an item of an unknown field or an empty list, are dropped
    // first, so that no operator is left without an operand.
    members.removeAll(QString());
    const QString text = members.join(list.BoolOperator == TFilterBoolOperator::Or ? " OR " : " AND ");
    if (list.BoolOperator == TFilterBoolOperator::NotAnd && !members.isEmpty())
        return "NOT (" + text + u')';
    return nested && members.size() > 1 ? u'(' + text + u')' : text;
}

QString TFilterText::WriteItem(const TFilterCriteriaItem& item) {
    // An item whose field is unknown writes nothing. TypedValue relies on this check, since it
    // uses the found field without testing it.
    if (!fields_.Find(item.FieldName))
        return {};
    return Format("%s %s %s", database_.QuoteExactName(item.FieldName), kOperators[static_cast<int>(item.Operator)],
                  item.Value ? *item.Value : TypedValue(item));
}

// The user may type SQL, but need not: London, O'Brien and 2024-02-29 are values as they stand.
QString TFilterText::TypedValue(const TFilterCriteriaItem& item) {
    using enum TSQLFieldType;
    const TSQLFieldType type = fields_.Find(item.FieldName)->FieldType;
    const QString& text = item.DisplayText;
    // A pattern for LIKE is text whatever the type of its field. The range test depends on the
    // character types standing together in the enumeration.
    const bool isText = item.Operator == TFilterOperator::Like || (type >= sqlftChar && type <= sqlftWLongvarchar) ||
                        IsBlobFieldType(type);
    const bool isDate = !isText && (type == sqlftDate || type == sqlftTimestamp);
    // Outside a date field the same text is quoted, for as an expression 2024-02-29 would be a
    // subtraction that gives 1993.
    if (const auto date = AsDate(text.trimmed()))
        return isDate ? *date : QuoteWideText(text);
    // 1/3/2024 is no division: the session's own date format has to read it.
    if (isDate && std::ranges::none_of(text, [](QChar c) { return c.isLetter() || c == u'\''; }))
        return QuoteWideText(text);
    // London is quoted at once. A text with an apostrophe may already be a literal, so it goes on
    // to the parser: 'London' is kept as SQL, while O'Brien does not parse and is quoted.
    if (isText && !text.contains(u'\''))
        return QuoteWideText(text);
    return AsExpression(text).value_or(QuoteWideText(text));
}

std::optional<QString> TFilterText::AsExpression(const QString& text) {
    try {
        const std::unique_ptr<TSQLExpressionItem> expression = context_.ParseExpression(text);
        // A condition such as 1 = 1 parses too, but it is no value to compare with, so the caller
        // quotes it like a text that does not parse.
        return expression->IsCondition() ? std::nullopt : std::optional(expression->GetSQL());
    } catch (const Exception&) {
        return std::nullopt;
    }
}
