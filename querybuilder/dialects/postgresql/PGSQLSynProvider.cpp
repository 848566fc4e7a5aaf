/*
 * Adapts the common SQL tree and the metadata loader to PostgreSQL. The constructor attaches the
 * extenders that hold or write what the common nodes lack, GetSyntax joins the scanner tables with
 * the grammar, and the small overrides settle quoting and type rules. LoadObjectFields fills a
 * table's fields from the system catalogs: it puts the quoted names into kFieldsQuery and tells a
 * fetcher which result column holds which property.
 */
#include "querybuilder/dialects/postgresql/PGSQLSynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/component/catalog/CatalogQueries.h"
#include "querybuilder/dialects/postgresql/PGSQLGrammar.h"
#include "querybuilder/dialects/postgresql/PGSQLNodes.h"

namespace {

// What atttypmod holds depends on the type: a length after a header of four bytes, a number of bits, or a precision
// and a scale in its two halves.
constexpr const char* kFieldsQuery = R"(
    SELECT attname, format_type(ty.oid, NULL) AS typname,
           CASE WHEN atttypmod > 0 AND ty.typname IN ('bpchar', 'varchar') THEN atttypmod - 4
                WHEN atttypmod > 0 AND ty.typname IN ('bit', 'varbit') THEN atttypmod ELSE 0 END AS size,
           CASE WHEN atttypmod > 0 AND ty.typname = 'numeric' THEN (atttypmod - 4) >> 16 ELSE 0 END AS numprecision,
           CASE WHEN atttypmod > 0 AND ty.typname = 'numeric' THEN (((atttypmod - 4) & 2047) # 1024) - 1024
                ELSE 0 END AS numscale,
           attnotnull,
           EXISTS(SELECT 1 FROM pg_constraint
                  WHERE conrelid = att.attrelid AND contype = 'p' AND att.attnum = ANY(conkey)) AS ispk,
           description
    FROM pg_attribute att
         JOIN pg_type ty ON ty.oid = atttypid
         JOIN pg_class cl ON cl.oid = attrelid
         JOIN pg_namespace na ON na.oid = cl.relnamespace
         LEFT OUTER JOIN pg_description des ON des.objoid = attrelid AND des.objsubid = attnum
    WHERE cl.relname = %s AND %s AND attnum > 0 AND attisdropped IS FALSE
    ORDER BY attnum
)";

}  // namespace

// The server folds unquoted names to lower case, which the identifier setting reflects. Prefix and
// postfix operators are separate node types, so the extender that serves both is registered twice.
TvqPGSQLSyntaxProvider::TvqPGSQLSyntaxProvider() {
    SetIdentCaseSens(TvqIdentCaseSensitivity::icsSensitiveLowerCase);
    RegisterExtender<TSQLSubSelectStatement, TPgSQLSubSelectStatementExtender>();
    RegisterExtender<TSQLSubQuerySelectExpression, TPgSQLSubQuerySelectExpressionExtender>();
    RegisterExtender<TSQLExpressionOperatorPrefix, TPgSQLUnaryOperatorExtender>();
    RegisterExtender<TSQLExpressionOperatorPostfix, TPgSQLUnaryOperatorExtender>();
    RegisterExtender<TSQLExpressionParameter, TPgSQLParameterExtender>();
    RegisterExtender<TSQLExpressionFieldSelection, TPgSQLFieldSelectionExtender>();
}

void TvqPGSQLSyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    TvqBaseSyntaxProvider::Assign(source);
    // The list of operators exists in this class alone, so a source of another dialect leaves the
    // present one as it is.
    if (const auto* other = dynamic_cast<const TvqPGSQLSyntaxProvider*>(&source))
        ComparisonOperators = other->ComparisonOperators;
}

const TvqSyntax& TvqPGSQLSyntaxProvider::GetSyntax() const {
    // Built on the first call and then shared by all providers of this class, so nothing that
    // belongs to one provider may go into it.
    static const TvqSyntax syntax(pgsql::ScannerTables(), pgsql::kGrammar, pgsql::AddBuildRules);
    return syntax;
}

// To the server $1 is a parameter, and "$1" a name.
bool TvqPGSQLSyntaxProvider::IsSafeUnquotedIdentifier(const QString& name) const {
    return !name.startsWith(u'$') && TvqBaseSyntaxProvider::IsSafeUnquotedIdentifier(name);
}

QStringList TvqPGSQLSyntaxProvider::GetAggregatesWithDistinct() const {
    return {"Avg",   "Bit_And", "Bit_Or", "Bool_And", "Bool_Or", "Count",
            "Every", "Max",     "Min",    "StdDev",   "Sum",     "Variance"};
}

bool TvqPGSQLSyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    // The list names the types that do take a length, and the result is its negation: VARCHAR
    // gives false, integer gives true. Case doesn't matter.
    return !QStringList{"char", "character", "varchar", "character varying", "bit", "varbit", "bit varying"}.contains(
        typeName, Qt::CaseInsensitive);
}

QString TvqPGSQLSyntaxProvider::QuoteString(const QString& text) const {
    if (!text.contains(u'\\'))
        return TvqCatalogSyntaxProvider::QuoteString(text);
    // The backslashes are doubled in a copy before the quotes go round it: a\b becomes E'a\\b'.
    // Without the E, a server with standard strings would keep both backslashes.
    return 'E' + TvqCatalogSyntaxProvider::QuoteString(QString(text).replace("\\", "\\\\"));
}

QString TvqPGSQLSyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    return TvqBaseSyntaxProvider::GetFieldsQuery(fields, objectText) + " limit 1";
}

void TvqPGSQLSyntaxProvider::LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    // Without access to these tables the method returns before it touches the object's fields.
    if (!catalog::AreAccessible(context, {"pg_attribute", "pg_type", "pg_namespace", "pg_class", "pg_description"}))
        return;
    const auto literal = [&](const TastTokenIdentifier& name) { return QuoteWideText(context.NormalizedText(name)); };
    // With no schema given, the table must be one that the search path finds without a prefix, so
    // a table of the same name elsewhere doesn't add its columns.
    const QString inSchema =
        object.Schema().IsEmpty() ? "pg_table_is_visible(cl.oid)" : "na.nspname = " + literal(object.Schema());

    TvqMetadataFieldsFetcherFromQuery fetcher(context);
    // The order of the arguments is that of the two %s in the query: first the name, then the
    // whole schema condition.
    fetcher.SQL = Format(kFieldsQuery, literal(object.Name()), inSchema);
    fetcher.NameColumn = "attname";
    fetcher.TypeNameColumn = "typname";
    // A varchar(20) has 24 in atttypmod, which gives 20; one without a length has -1 there and
    // gives 0.
    fetcher.SizeColumn = "size";
    // For numeric(10,2) atttypmod is 655366. Less 4 that is 655362, and shifted right by 16 bits
    // it gives the precision, 10.
    fetcher.PrecisionColumn = "numprecision";
    // The scale is a signed number of 11 bits. The 2 becomes 1026 by the exclusive or, and 2 again
    // less 1024; a scale of -2, held as 2046, becomes 1022 and then -2.
    fetcher.ScaleColumn = "numscale";
    fetcher.NotNullColumn = "attnotnull";
    fetcher.PrimaryKeyColumn = "ispk";
    fetcher.LongDescriptionColumn = "description";
    fetcher.FetchFields(object.GetFields());
}
