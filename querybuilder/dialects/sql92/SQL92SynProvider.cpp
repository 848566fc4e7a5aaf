/*
 * Connects the SQL-92 grammar to the query builder and loads a table's fields through the
 * INFORMATION_SCHEMA views. LoadObjectFields gets its query from FieldsQuery, which first tests
 * with HasColumnViews whether the views can be read, and hands the text to a fetcher. An empty
 * query is the signal that there is nothing to ask, either because UseInformationSchema is off or
 * because the views are out of reach.
 */
#include "querybuilder/dialects/sql92/SQL92SynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/StandardWords.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/component/catalog/CatalogQueries.h"
#include "querybuilder/dialects/sql92/SQL92Grammar.h"

namespace {

// The condition %1:s stands directly before the next one, so it must be empty or end in "and ".
// The inner join sits in brackets inside the left join: columns outside the primary key find no
// partner there but still appear, with null as PRIMARY_KEY.
constexpr const char* kFieldsQuery = R"(
    select c.TABLE_CATALOG, c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE, c.CHARACTER_MAXIMUM_LENGTH,
           c.NUMERIC_PRECISION, c.IS_NULLABLE, c.COLUMN_DEFAULT, ccu.COLUMN_NAME as PRIMARY_KEY
    from %0:sINFORMATION_SCHEMA.COLUMNS c
         left join (%0:sINFORMATION_SCHEMA.TABLE_CONSTRAINTS tc
                    inner join %0:sINFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu
                    on ccu.CONSTRAINT_NAME=tc.CONSTRAINT_NAME and ccu.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA
                       and ccu.CONSTRAINT_CATALOG=tc.CONSTRAINT_CATALOG and tc.CONSTRAINT_TYPE='PRIMARY KEY')
         on c.TABLE_NAME=tc.TABLE_NAME and c.TABLE_SCHEMA=tc.TABLE_SCHEMA and c.TABLE_CATALOG=tc.TABLE_CATALOG
            and c.COLUMN_NAME=ccu.COLUMN_NAME
    where %1:sc.TABLE_SCHEMA=%2:s and c.TABLE_NAME=%3:s
    order by c.ORDINAL_POSITION)";

// The prefix brings its own point: "db." gives db.INFORMATION_SCHEMA.COLUMNS, and an empty one
// INFORMATION_SCHEMA.COLUMNS.
bool HasColumnViews(const TvqBaseSQLContext& context, const QString& prefix) {
    const QString schema = prefix + "INFORMATION_SCHEMA.";
    return catalog::AreAccessible(
        context, {schema + "COLUMNS", schema + "TABLE_CONSTRAINTS", schema + "CONSTRAINT_COLUMN_USAGE"});
}

// Asks the views of the object's own database or, failing that, those of the connection's. Empty without either.
QString FieldsQuery(const TvqBaseSQLContext& context, const TvqMetadataObject& object) {
    const auto query = [&](const QString& prefix, const QString& condition) {
        return Format(kFieldsQuery, prefix, condition, QuoteWideText(object.Schema().Text),
                      QuoteWideText(object.Name().Text));
    };
    const TSQLQualifiedName& database = object.Database();
    // For an object without a database the prefix is a mere point. The test for an empty name
    // comes first, so that prefix is never used.
    if (const QString prefix = database.GetServerSQL() + '.';
        !IsQualifiedNameEmpty(&database) && HasColumnViews(context, prefix))
        return query(prefix, Format("c.TABLE_CATALOG=%s and ", QuoteWideText(database.GetUnquotedSQL())));
    return HasColumnViews(context, {}) ? query({}, {}) : QString();
}

}  // namespace

void TvqSQL92SyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    TvqBaseSyntaxProvider::Assign(source);
    // A source of another dialect has no such setting, and the present one stays.
    if (const auto* standard = dynamic_cast<const TvqSQL92SyntaxProvider*>(&source))
        UseInformationSchema = standard->UseInformationSchema;
}

const TvqSyntax& TvqSQL92SyntaxProvider::GetSyntax() const {
    static const TvqSyntax syntax(sql92::ScannerTables(), sql92::kGrammar, sql92::AddBuildRules);
    return syntax;
}

QStringList TvqSQL92SyntaxProvider::GetBuiltinFunctionNames() const {
    return StandardFunctionNames();
}

bool TvqSQL92SyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    // A negation: a type that the standard list gives a length yields false.
    return !IsStandardTypeWithLength(typeName);
}

void TvqSQL92SyntaxProvider::LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    const QString sql = UseInformationSchema ? FieldsQuery(context, object) : QString();
    if (sql.isEmpty())
        return;
    TvqMetadataFieldsFetcherFromQuery fetcher(context);
    fetcher.SQL = sql;
    fetcher.NameColumn = "COLUMN_NAME";
    fetcher.TypeNameColumn = "DATA_TYPE";
    fetcher.SizeColumn = "CHARACTER_MAXIMUM_LENGTH";
    fetcher.PrecisionColumn = "NUMERIC_PRECISION";
    fetcher.NullableColumn = "IS_NULLABLE";
    // The view answers with the text YES or NO, not with a truth value.
    fetcher.NullableTrueValue = QStringList{"YES"};
    fetcher.PrimaryKeyColumn = "PRIMARY_KEY";
    // For a column of the primary key the query returns the column's own name, and null for the
    // others. Thus null is what marks a column outside the key, and a name marks one inside it.
    fetcher.PrimaryKeyFalseValue = kNullValue;
    fetcher.FetchFields(object.GetFields());
}
