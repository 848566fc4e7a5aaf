/*
 * Supplies the DB2 side of parsing, writing and metadata loading. The constructor ties DB2's
 * extenders to the shared nodes, and later code reaches the DB2 clauses through those extenders.
 * GetSyntax joins the scanner tables, grammar and build rules, while the remaining methods answer
 * questions about the dialect or produce queries that discover fields. Fields of a known object
 * are read from the system catalogue.
 */
#include "querybuilder/dialects/db2/DB2SynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataFetchers.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/dialects/db2/DB2Grammar.h"
#include "querybuilder/dialects/db2/DB2Nodes.h"

namespace {

// A user-defined type comes with its schema, a built-in one by its plain name.
constexpr const char* kFieldsQuery = R"(
    select colno, name, '"' || trim(typeschema) || '"' || '.' || '"' || typename || '"' as coltype, length, scale,
           default, nulls, keyseq, identity, generated, remarks
    from sysibm.syscolumns
    where tbcreator=%0:s and tbname=%1:s and HIDDEN<>'S' and trim(typeschema)<>'SYSIBM'
    union
    select colno, name, typename as coltype, length, scale, default, nulls, keyseq, identity, generated, remarks
    from sysibm.syscolumns
    where tbcreator=%0:s and tbname=%1:s and HIDDEN<>'S' and trim(typeschema)='SYSIBM'
    order by colno FOR FETCH ONLY
)";

}  // namespace

// ExtenderOf, used here and in the query properties form, relies on these pairs being registered
// first.
TvqDB2SyntaxProvider::TvqDB2SyntaxProvider() {
    RegisterExtender<TSQLSubQuerySelectExpression, TDB2SubQuerySelectExpressionExtender>();
    RegisterExtender<TSQLSelectStatement, TDB2SQLSelectStatementExtender>();
    RegisterExtender<TSQLFromObject, TDB2SQLFromObjectExtender>();
    RegisterExtender<TSQLFromQuery, TDB2SQLFromQueryExtender>();
    RegisterExtender<TSQLFromFunction, TDB2SQLFromFunctionExtender>();
}

const TvqSyntax& TvqDB2SyntaxProvider::GetSyntax() const {
    // Built on the first call and then shared by all providers of this class, so it must not
    // depend on the state of one instance.
    static const TvqSyntax syntax(db2::ScannerTables(), db2::Grammar(), db2::AddBuildRules);
    return syntax;
}

QStringList TvqDB2SyntaxProvider::GetAggregatesWithDistinct() const {
    return {"Avg", "Count", "Count_Big", "Grouping", "Max", "Min", "StdDev", "Sum", "Var", "Variance"};
}

QStringList TvqDB2SyntaxProvider::GetSetOperators() const {
    return TvqBaseSyntaxProvider::GetSetOperators() + QStringList{"Except", "Except All", "Intersect", "Intersect All"};
}

// The list names the types that do take a length, hence the negation: "VarChar" gives false and
// "integer" gives true.
bool TvqDB2SyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    return !QStringList{"char", "character", "varchar", "graphic", "vargraphic"}.contains(typeName,
                                                                                          Qt::CaseInsensitive);
}

void TvqDB2SyntaxProvider::MoveUnionClosing(TSQLSubQuerySelectExpression& from,
                                            TSQLSubQuerySelectExpression& to) const {
    // The inherited step moves the shared closing parts, and the DB2 row limit follows.
    TvqCatalogSyntaxProvider::MoveUnionClosing(from, to);
    // A null limit leaves the target's own one untouched; otherwise the target's is replaced and
    // the source is left with null.
    if (auto& fetchFirst = ExtenderOf<TDB2SubQuerySelectExpressionExtender>(from).FetchFirst)
        ExtenderOf<TDB2SubQuerySelectExpressionExtender>(to).FetchFirst = std::move(fetchFirst);
}

QString TvqDB2SyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    // The limit is appended as plain text, so nothing that must come after it may be in the
    // inherited query.
    return TvqBaseSyntaxProvider::GetFieldsQuery(fields, objectText) + " fetch first row only";
}

// The server takes a function as a source only inside TABLE().
QString TvqDB2SyntaxProvider::GetProcedureFieldsQuery(const QString& fields, const QString& objectName,
                                                      const QString& params) const {
    // Name F with parameters "1,2" becomes TABLE(F(1,2)) before it is used as the source.
    return GetFieldsQuery(fields, WrapTableFunction(objectName + '(' + params + ')'));
}

void TvqDB2SyntaxProvider::LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    // Without access to the catalogue table the object's fields are left as they are.
    if (!context.IsObjectAccessible("sysibm.syscolumns"))
        return;
    // The query has no quotes around its placeholders, so the names must arrive as finished
    // literals. They are normalized first because the catalogue is compared with the stored form
    // of a name.
    const auto literal = [&](const TastTokenIdentifier& name) { return QuoteWideText(context.NormalizedText(name)); };
    TvqMetadataFieldsFetcherFromQuery fetcher(context);
    // Schema fills %0 and name fills %1; both occur in each half of the union.
    fetcher.SQL = Format(kFieldsQuery, literal(object.Schema()), literal(object.Name()));
    fetcher.NameColumn = "NAME";
    // COLTYPE is the alias that both halves give to the type, with or without its schema.
    fetcher.TypeNameColumn = "COLTYPE";
    fetcher.SizeColumn = "LENGTH";
    fetcher.ScaleColumn = "SCALE";
    fetcher.NullableColumn = "NULLS";
    fetcher.NullableTrueValue = QStringList{"Y"};
    fetcher.PrimaryKeyColumn = "KEYSEQ";
    // Membership of the key is told by exclusion: a null KEYSEQ means the column is not in it, and
    // another value means it is.
    fetcher.PrimaryKeyFalseValue = kNullValue;
    fetcher.ReadOnlyColumn = "GENERATED";
    // "A" marks a column whose value DB2 always generates, so it cannot be written to.
    fetcher.ReadOnlyTrueValue = QStringList{"A"};
    fetcher.LongDescriptionColumn = "REMARKS";
    fetcher.FetchFields(object.GetFields());
}
