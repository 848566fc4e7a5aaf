/*
 * Gives the answers that a dialect starts from: quoting, matching column names to fields and
 * objects, queries that return no rows, and the loading of catalog data. Catalog calls such as
 * GetSchemasList go straight to the context's metadata provider, while LoadObjectMetadata lets the
 * dialect's own hooks try first. CreateParser joins the dialect's syntax, its settings and its
 * ConfigureParser hook into one parser. The state kept here is the extender table, the case
 * setting and DenyIntoClause; subscribers hear through ChangeEvent that the case setting was
 * replaced, and through DestroyEvent that the provider is going away.
 */
#include "querybuilder/ast/SyntaxProvider.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/BaseParser.h"
#include "querybuilder/ast/parsing/Syntax.h"

namespace {

using TParts = std::vector<const TastNode*>;

// The result holds bare pointers to nodes that belong to others, so it must not outlive the name
// it was taken from.
TParts FullNameParts(const TSQLQualifiedName& name) {
    TParts parts;
    name.GetFullNameParts(parts);
    return parts;
}

// A catalog query that fails leaves the list to the next way of loading it.
template <typename List>
void LoadList(List& list, const std::function<void()>& byDialect, const std::function<void()>& byProvider) {
    // A list that is already loaded is kept as it is. Otherwise it is emptied first, so that no
    // stale items mix with the new ones. IgnoreErrors swallows the program's own Exception type;
    // anything else still leaves this function.
    if (list.Loaded)
        return;
    list.Clear();
    IgnoreErrors(byDialect);
    IgnoreErrors(byProvider);
}

}  // namespace

TvqBaseSyntaxProvider::~TvqBaseSyntaxProvider() {
    // The derived dialect is already destroyed when the handlers run. They can drop their pointers
    // to the provider, but a virtual call would reach this class's version and not the dialect's.
    DestroyEvent.Notify();
}

void TvqBaseSyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    // Copied before the case setting, because SetIdentCaseSens may notify, and its handlers then
    // see both new values. Extenders and subscribers are not copied.
    DenyIntoClause = source.DenyIntoClause;
    SetIdentCaseSens(source.GetIdentCaseSens());
}

TvqBaseParser TvqBaseSyntaxProvider::CreateParser(TvqBaseSQLContext& context) const {
    TvqBaseParser parser(GetSyntax(), context);
    parser.Options.DenyIntoClause = DenyIntoClause;
    parser.Options.ComparisonOperators = GetComparisonOperators();
    // The hook runs last, so a dialect can override the two options set above.
    ConfigureParser(parser.Options);
    return parser;
}

const TastClass* TvqBaseSyntaxProvider::FindExtender(const TastClass& nodeClass, bool inherited) const {
    // Walks from the class itself up through its parents, so the nearest registration wins. If
    // only a grandparent has an extender, that one is returned; with inherited false the loop ends
    // after the class itself.
    for (const TastClass* current = &nodeClass; current; current = inherited ? current->Parent : nullptr) {
        const auto found = std::ranges::find(extenders_, current, &TExtenderEntry::NodeClass);
        if (found != extenders_.end())
            return found->ExtenderClass;
    }
    return nullptr;
}

void TvqBaseSyntaxProvider::RegisterExtender(const TastClass& nodeClass, const TastClass& extenderClass) {
    // Looks at the exact class without its ancestors, so a node class may have an extender of its
    // own although its parent has one too.
    if (FindExtender(nodeClass, false))
        throw Exception(Format("Extender for \"%s\" already registered!", nodeClass.Name));
    extenders_.push_back({&nodeClass, &extenderClass});
}

void TvqBaseSyntaxProvider::SetIdentCaseSens(TvqIdentCaseSensitivity value) {
    // Setting the same value again notifies nobody, which spares subscribers from dropping what
    // they remember for nothing.
    if (value == GetIdentCaseSens())
        return;
    identCaseSens_ = value;
    NotifyChanged();
}

bool TvqBaseSyntaxProvider::IsSafeUnquotedIdentifier(const QString& name) const {
    return GetSyntax().Scanner.IsSafeUnquoted(name);
}

QString TvqBaseSyntaxProvider::QuoteIdentifier(const QString& text) const {
    const QString quoteEnd = GetQuoteEnd();
    // Only the closing quote needs doubling, since it alone could end the name early. With double
    // quotes a"b becomes "a""b"; with square brackets a]b would become [a]]b]. The copy is needed
    // because replace changes the string in place.
    return GetQuoteBegin() + QString(text).replace(quoteEnd, quoteEnd + quoteEnd) + quoteEnd;
}

int TvqBaseSyntaxProvider::FindField(const TSQLQualifiedName& columnName, const TvqMetadataFieldsList& fields) const {
    const int index = fields.IndexOfName(columnName);
    // A name match wins over an alternate name. Alternate names are tried for a column name of one
    // part only, and fields without one are skipped, so an empty text cannot match them.
    if (index >= 0 || columnName.GetCount() != 1)
        return index;
    return fields.IndexWhere([&](const TvqMetadataField& field) {
        return !field.AltName.isEmpty() && SameText(field.AltName, columnName.GetItem(0).Text);
    });
}

int TvqBaseSyntaxProvider::MatchObjectPrefix(const TSQLQualifiedName& columnName,
                                             const TSQLQualifiedName& objectName) const {
    // A single part is the column alone and has no prefix that could denote an object.
    if (columnName.GetCount() < 2)
        return -1;
    const TvqBaseSQLContext& context = columnName.Context();
    const TParts object = FullNameParts(objectName);
    const TParts column = FullNameParts(columnName);
    // Puts the candidate defaults before the column name and tests whether the result begins with
    // the whole object name. For object db.s.t, column t.c and defaults db.s, the candidate is
    // db.s.t.c and written is 3 - 2 = 1: one part of the column name, t, denotes the object.
    const auto matchAfter = [&](TParts candidate) {
        const int written = static_cast<int>(std::ssize(object) - std::ssize(candidate));
        candidate.insert(candidate.end(), column.begin(), column.end());
        const auto same = [&](const TastNode* a, const TastNode* b) { return context.CompareNameParts(*a, *b) == 0; };
        // At least one object part must be written in the column name itself, and at least one
        // part must remain for the field. The size test also has to come before std::equal, which
        // would otherwise read past the end of a short candidate.
        const bool matches = written > 0 && candidate.size() > object.size() &&
                             std::equal(object.begin(), object.end(), candidate.begin(), same);
        return matches ? written : -1;
    };

    // The name as written is tried before any defaults, so a fully written db.s.t.c gives 3 here.
    int count = matchAfter({});
    const TvqMetadataContainer* container = context.MetadataContainer();
    if (count >= 0 || !container)
        return count;
    TParts defaults = FullNameParts(container->DefaultDatabase());
    count = matchAfter(defaults);
    // Reserves one slot for the schema, which the loop fills before each comparison. The null is
    // never compared: with no default schemas the loop does not run.
    defaults.push_back(nullptr);
    // Default schemas are tried in their order, and the first that matches ends the search.
    for (int i = 0; count < 0 && i < container->DefaultSchemas().GetCount(); ++i) {
        defaults.back() = &container->DefaultSchemas().GetItem(i);
        count = matchAfter(defaults);
    }
    return count;
}

QString TvqBaseSyntaxProvider::QuoteString(const QString& text) const {
    return QuoteWideText(text);
}

void TvqBaseSyntaxProvider::MoveUnionClosing(TSQLSubQuerySelectExpression& from,
                                             TSQLSubQuerySelectExpression& to) const {
    if (from.OrderBy)
        to.OrderBy = std::move(from.OrderBy);
}

bool TvqBaseSyntaxProvider::IsPrecisionScaleType(const QString& typeName) const {
    return SameText(typeName, u"decimal") || SameText(typeName, u"numeric");
}

QString TvqBaseSyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    // The condition is false for every row, so the server describes the columns and returns no
    // data. Empty fields and object T give: select * from T a where 0<>0. The alias a is there for
    // field lists that qualify their columns.
    return Format("select %s from %s a where 0<>0", fields.isEmpty() ? "*" : fields, objectText);
}

QString TvqBaseSyntaxProvider::GetProcedureFieldsQuery(const QString& fields, const QString& objectName,
                                                       const QString& params) const {
    // Treats the procedure as a table function. The brackets are written even when there are no
    // parameters, as in p().
    return GetFieldsQuery(fields, objectName + '(' + params + ')');
}

std::unique_ptr<TSQLQualifiedName> TvqBaseSyntaxProvider::GetDefaultDatabaseName(TvqBaseSQLContext& context) {
    // Checked before the provider is asked, so a dialect without databases gets this message and
    // no query is tried.
    if (!SupportsDatabases())
        throw Exception(Localized("vqQBDialectDontSupportDatabases",
                                  "The server doesn't support queries with objects from different databases."));
    return context.RequireMetadataProvider().GetDefaultDatabaseName(context);
}

void TvqBaseSyntaxProvider::GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names) {
    if (!SupportsSchemas())
        throw Exception(Localized("vqQBDialectDontSupportSchemas", "The server doesn't support schemas."));
    context.RequireMetadataProvider().GetDefaultSchemaNames(context, names);
}

std::unique_ptr<TastTokenIdentifier> TvqBaseSyntaxProvider::GetPublicSchemaName(TvqBaseSQLContext&) const {
    return nullptr;
}

void TvqBaseSyntaxProvider::GetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    // Unlike GetDefaultDatabaseName, this does not look at SupportsDatabases; the request goes to
    // the provider in any case.
    context.RequireMetadataProvider().GetDatabasesList(context, names);
}

void TvqBaseSyntaxProvider::GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                                           const TSQLQualifiedName* database) {
    context.RequireMetadataProvider().GetSchemasList(context, names, database);
}

void TvqBaseSyntaxProvider::LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    context.RequireMetadataProvider().LoadMetadataObjects(context, container, filter, database);
}

void TvqBaseSyntaxProvider::LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                                  const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    context.RequireMetadataProvider().LoadMetadataRelations(context, container, filter, database);
}

void TvqBaseSyntaxProvider::LoadSQLFields(TvqBaseSQLContext& context, const QString& sql,
                                          TvqMetadataFieldsList& fields) {
    context.RequireMetadataProvider().LoadSQLFields(context, sql, fields);
}

void TvqBaseSyntaxProvider::LoadObjectMetadata(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    TvqBaseMetadataProvider& provider = context.RequireMetadataProvider();
    // The dialect's hooks may need to run catalog queries. A provider that cannot execute SQL
    // therefore does the whole load by itself, and the hooks are skipped.
    if (!provider.CanExecSQL())
        return provider.LoadObjectMetadata(context, object);
    object.Update([&] {
        // Parameters come before fields, so whatever loads the fields of a procedure can already
        // read its parameters. Other objects have the field list alone.
        if (auto* procedure = dynamic_cast<TvqMetadataProcedure*>(&object))
            LoadList(
                procedure->Parameters, [&] { LoadProcedureParameters(context, *procedure); },
                [&] { provider.LoadProcedureParameters(context, *procedure); });
        LoadList(
            object.GetFields(), [&] { LoadObjectFields(context, object); },
            [&] { provider.LoadFieldsBySelect(context, object); });
    });
}
