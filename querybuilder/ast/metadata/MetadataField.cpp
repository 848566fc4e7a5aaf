/*
 * Names metadata fields, copies them, and adds and finds them in a list. Text for a name goes
 * through the context's parser, a token keeps its kind, and a column definition supplies a single
 * identifier; all of them end up in the one qualified name that the field owns. SetName and the
 * copying methods finish by reporting the change, so the new values are in place by then.
 */
#include "querybuilder/ast/metadata/MetadataField.h"

#include "platform/db/DataSet.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/nodes/Aliases.h"
#include "querybuilder/ast/nodes/ExpressionItem.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/ast/nodes/Statistics.h"

namespace {

// Turns the parser's null into an exception, so that callers can dereference the result without a
// check.
std::unique_ptr<TSQLQualifiedName> NameOfText(TvqBaseSQLContext& context, const QString& text) {
    auto name = context.ParseObjectName(text);
    if (!name)
        throw Exception(Localized("vqQBBadObjectName", "Invalid object name"));
    return name;
}

// A keyword that names a column, such as Oracle's RowNum, stays a keyword: in quotes it would name another column.
std::unique_ptr<TSQLQualifiedName> NameOfToken(TvqBaseSQLContext& context, const TastToken& token) {
    // Only identifiers and keywords are taken over as they are. Any other token is parsed from its
    // text, and raises if that is no name.
    if (!token.Is<TastTokenIdentifier>() && !token.Is<TastTokenKeyword>())
        return NameOfText(context, token.Text);
    auto name = std::make_unique<TSQLQualifiedName>(context);
    name->AppendPart(CloneNode(token, context));
    return name;
}

}  // namespace

TvqMetadataField::TvqMetadataField(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context)
    : TvqMetadataBase(owner, context),
      name_(std::make_unique<TSQLQualifiedName>(context)),
      statsObjects_(std::make_unique<TvqStatsObjects>()),
      statsColumns_(std::make_unique<TvqStatsColumns>()) {}

TvqMetadataField::~TvqMetadataField() = default;

void TvqMetadataField::Assign(const TvqMetadataField& source) {
    if (&source == this)
        return;
    TvqMetadataValueInfo::operator=(source);
    FieldTypeName = source.FieldTypeName;
    PrimaryKey = source.PrimaryKey;
    Nullable = source.Nullable;
    ReadOnly = source.ReadOnly;
    expression_ = source.expression_;
    // Text and tree are copied as a pair, so nothing is parsed again here. The tree is cloned into
    // this field's context, as each field owns its own.
    expressionAST_ = source.expressionAST_ ? CloneNode(*source.expressionAST_, Context()) : nullptr;
    statsObjects_->Assign(*source.statsObjects_);
    statsColumns_->Assign(*source.statsColumns_);
    // The name goes last because SetName calls Changed, and by then the other members must already
    // hold their new values.
    SetName(*source.name_);
}

// Members that the definition does not set here, such as Scale, PrimaryKey and the expression,
// keep their values.
void TvqMetadataField::Assign(const TColumn& definition) {
    FieldType = FieldTypeFromColumnType(definition.Type);
    Size = definition.Size;
    Precision = definition.Precision;
    Nullable = !definition.Required;
    ReadOnly = definition.ReadOnly;
    name_->Clear();
    name_->AppendIdentifier(definition.Name, Context().RequireSyntaxProvider().IsIdentCaseSensitive());
    Changed();
}

QString TvqMetadataField::GetNameStr() const {
    return name_->GetSQL();
}

QString TvqMetadataField::GetNameStrNotQuoted() const {
    return name_->GetUnquotedSQL();
}

void TvqMetadataField::SetName(const TSQLQualifiedName& name) {
    if (&name != name_.get())
        name_->Assign(name);
    Changed();
}

// Text equal to the current name's SQL is neither parsed nor reported as a change. An empty text
// clears the name, and is reported even if the name was empty before.
void TvqMetadataField::SetNameStr(const QString& text) {
    if (text.isEmpty())
        SetName(TSQLQualifiedName(Context()));
    else if (text != GetNameStr())
        SetName(*NameOfText(Context(), text));
}

void TvqMetadataField::SetNameFromToken(const TastToken& token) {
    SetName(*NameOfToken(Context(), token));
}

void TvqMetadataField::SetNameFromAlias(const TSQLAliasExpression& alias) {
    if (alias.Alias && !alias.Alias->IsEmpty())
        SetNameFromToken(*alias.Alias);
    else
        SetNameStr({});
}

void TvqMetadataField::SetExpression(const QString& text) {
    if (text == expression_)
        return;
    // Parse before storing the text: when this raises, the old text and the old tree both stay and
    // still belong together.
    expressionAST_ = text.isEmpty() ? nullptr : Context().ParseExpression(text);
    expression_ = text;
}

TvqMetadataField& TvqMetadataFieldsList::AddField(const TSQLQualifiedName& name, TFieldType fieldType, int size,
                                                  bool nullable, bool readOnly) {
    Update([&] {
        TvqMetadataField& field = Add();
        field.SetName(name);
        field.FieldType = fieldType;
        field.Size = size;
        field.Nullable = nullable;
        field.ReadOnly = readOnly;
    });
    // The new field is fetched again by position, which counts on Add putting it at the end of the
    // list.
    return GetField(GetCount() - 1);
}

TvqMetadataField& TvqMetadataFieldsList::AddFieldByText(const QString& text) {
    // The text is parsed before AddField runs, so a bad name raises while the list is still
    // unchanged.
    return AddField(*NameOfText(Context(), text));
}

TvqMetadataField& TvqMetadataFieldsList::AddFieldFromToken(const TastToken& token) {
    return AddField(*NameOfToken(Context(), token));
}

TvqMetadataField& TvqMetadataFieldsList::AddFieldFromDef(const TColumn& definition) {
    Update([&] { Add().Assign(definition); });
    return GetField(GetCount() - 1);
}

int TvqMetadataFieldsList::IndexOfName(const TSQLQualifiedName& name) const {
    return IndexWhere([&](const TvqMetadataField& field) { return Context().SameQualifiedName(field.Name(), name); });
}

int TvqMetadataFieldsList::IndexOfNameStr(const QString& text) const {
    // Without a syntax provider the text is not parsed but compared with names of exactly one
    // part; a field named by two parts is then not found.
    if (!Context().SyntaxProvider())
        return IndexWhere([&](const TvqMetadataField& field) {
            return field.Name().GetCount() == 1 && SameText(field.Name().GetItem(0).Text, text);
        });
    const auto name = Context().ParseObjectName(text);
    // Unlike the methods that set a name, a search does not raise for a text that is no name: it
    // finds nothing.
    return name ? IndexOfName(*name) : -1;
}
