/*
 * Converts the text after ORDER BY into a selection of fields with directions, and back.
 * TextToDesign loads the fields of the source, then lets TOrderReader take the text apart and
 * selects one field after the other; DesignToText joins the selection again. A text that goes
 * beyond names with ASC or DESC raises an exception instead of being shown in part.
 */
#include "ui/query/OrderBuilderF.h"

#include "framework/Texts.h"
#include "framework/source/Tokenizer.h"
#include "framework/widgets/BaseDM.h"
#include "platform/widgets/Layout.h"
#include "ui/query/ClauseSyntax.h"

namespace {

// Reads "NAME [ASC | DESC], ...".
class TOrderReader {
public:
    // From here on the current token is not white space, because Take also skips what follows a
    // token; the checks in the other methods rely on that.
    TOrderReader(const QString& text, TDatabaseKind kind) : tokenizer_(TokenizerHelper::CreateTokenizer(kind)) {
        tokenizer_->SetText(text);
        SkipWhiteSpace();
    }

    bool AtEnd() const { return tokenizer_->IsEOF(); }

    QString TakeName() {
        Expect(Token().Is(TTokenKind::Word) || Token().Is(TTokenKind::Identifier));
        return Take();
    }

    // A missing direction gives an empty text, any other keyword raises. Upper case makes "desc"
    // equal to the choice "DESC" of the list.
    QString TakeDirection() {
        if (!Token().Is(TTokenKind::Keyword))
            return {};
        Expect(SameText(Token().Text, u"ASC") || SameText(Token().Text, u"DESC"));
        return Take().toUpper();
    }

    // The last item stops at the end of the text, the others at a comma; a bracket after a name is
    // neither and raises.
    void TakeSeparator() {
        Expect(AtEnd() || Token().Text == ",");
        Take();
    }

private:
    const TToken& Token() const { return tokenizer_->Token(); }

    QString Take() {
        QString text = Token().Text;
        tokenizer_->NextToken();
        SkipWhiteSpace();
        return text;
    }

    void SkipWhiteSpace() {
        while (Token().Is(TTokenKind::WhiteSpace))
            tokenizer_->NextToken();
    }

    void Expect(bool fits) const {
        if (fits)
            return;
        throw Exception(GetLocalizedTextFmt("sOrderByUnsupportedCondition",
                                            "Unexpected token '%s' at line %d position %d.\r\nUnable to visualize the "
                                            "order condition.\r\nPerhaps it's too complex or is incorrect.",
                                            Token().Text, tokenizer_->Line(),
                                            tokenizer_->Column() - Token().Text.size()));
    }

    std::unique_ptr<TTokenizer> tokenizer_;
};

}  // namespace

bool TfmOrderBuilder::EditOrder(TCoreDatabase& database, IFieldsOwner& source, QString& orderBy) {
    return TfmOrderBuilder(database, source).Execute(orderBy);
}

TfmOrderBuilder::TfmOrderBuilder(TCoreDatabase& database, IFieldsOwner& source)
    : TfmClauseBuilder("Data Sorting", 104, database, source) {
    dlOrder->SetChoiceColumn(GetLocalizedText("sOrder", "Order"), {"", "ASC", "DESC"});
    Column{dlOrder}.AttachTo(tsDesignView);
}

// The order of the selection is the order of sorting. An item without a choice gets no keyword,
// and an empty selection gives an empty text.
QString TfmOrderBuilder::DesignToText() const {
    QStringList items;
    for (const TDualListItem& item : dlOrder->SelectedItems())
        items << database_.QuoteExactName(item.Caption) + (item.Choice.isEmpty() ? "" : u' ' + item.Choice);
    return items.join(", ");
}

void TfmOrderBuilder::TextToDesign(const QString& text) {
    FillAvailableFields();
    // For "A desc, B" the first round selects A with "DESC" and the second B with an empty choice,
    // which ends the text.
    for (TOrderReader reader(text, database_.Kind); !reader.AtEnd();) {
        const QString name = database_.UnquoteName(reader.TakeName());
        const QString direction = reader.TakeDirection();
        reader.TakeSeparator();
        if (!name.isEmpty() && !dlOrder->SelectWithChoice(name, direction))
            throw Exception(GetLocalizedTextFmt("sOrderByUnknownField", "Unknown field '%s'", name));
    }
}

void TfmOrderBuilder::FillAvailableFields() {
    std::vector<TDualListItem> items;
    for (const TCoreField& field : source_.GetFields())
        items.push_back({field.Name, TdmBase::ObjectImage(kImageField)});
    dlOrder->SetItems(std::move(items));
}

// No value means that there is nothing to ask; only a syntax error leads to a question.
std::optional<QString> TfmOrderBuilder::KeepQuestion(const QString& text) const {
    const std::optional<QString> error = OrderSyntaxError(database_.Kind, text);
    return error ? std::optional(KeepOrderQuestion(*error)) : std::nullopt;
}
