/*
 * Sets up InterBase's syntax and reads the fields of a table from the system tables of the server.
 * The constructors attach the extender classes that carry the InterBase clauses, and GetSyntax
 * joins the scanner tables, grammar and build rules. LoadObjectFields fills one metadata object
 * from a catalog query.
 */
#include "querybuilder/dialects/interbase/IBSynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/StandardWords.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/component/catalog/CatalogQueries.h"
#include "querybuilder/dialects/interbase/IBGrammar.h"
#include "querybuilder/dialects/interbase/IBNodes.h"

namespace {

// The test for PRIMARY KEY stands in the join and not in Where, so a table without a key still
// returns its fields. field_pk is the position of a field in the key, and NULL for a field outside
// it. The %s takes the table name as a quoted literal.
constexpr const char* kFieldsQuery = R"(
    Select r.RDB$FIELD_NAME As field_name, tn.RDB$TYPE_NAME As field_type, f.RDB$FIELD_LENGTH As field_length,
           f.RDB$FIELD_PRECISION As field_precision, f.RDB$FIELD_SCALE As field_scale,
           r.RDB$NULL_FLAG As field_not_null_constraint, r.RDB$DEFAULT_VALUE As field_default_value,
           iseg.RDB$FIELD_POSITION As field_pk, r.RDB$DESCRIPTION As field_description
    From RDB$RELATION_FIELDS r
         Left Join RDB$FIELDS f On r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME
         Left Join RDB$RELATION_CONSTRAINTS c
             On r.RDB$RELATION_NAME = c.RDB$RELATION_NAME And c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
         Left Join RDB$INDICES i On i.RDB$INDEX_NAME = c.RDB$INDEX_NAME
         Left Join RDB$INDEX_SEGMENTS iseg
             On iseg.RDB$INDEX_NAME = i.RDB$INDEX_NAME And r.RDB$FIELD_NAME = iseg.RDB$FIELD_NAME
         Inner Join RDB$TYPES tn On tn.RDB$TYPE = f.RDB$FIELD_TYPE And tn.RDB$FIELD_NAME = 'RDB$FIELD_TYPE'
    Where r.RDB$RELATION_NAME = %s
    Order By r.RDB$FIELD_POSITION)";

}  // namespace

TvqIBSyntaxProvider::TvqIBSyntaxProvider()
    : TvqIBSyntaxProvider(TIBSQLSelectStatementExtender::Class, TIBSQLSubQuerySelectExpressionExtender::Class) {}

TvqIBSyntaxProvider::TvqIBSyntaxProvider(const TastClass& statementExtender, const TastClass& selectExtender) {
    // The build rules write into fields of these extender classes, so a dialect that passes its
    // own classes needs ones that fit its rules.
    RegisterExtender(TSQLSelectStatement::Class, statementExtender);
    RegisterExtender(TSQLSubQuerySelectExpression::Class, selectExtender);
}

const TvqSyntax& TvqIBSyntaxProvider::GetSyntax() const {
    // Built on the first call and then shared by all providers that use this method.
    static const TvqSyntax syntax(interbase::ScannerTables(), interbase::kGrammar, interbase::AddBuildRules);
    return syntax;
}

// The catalog gives the types of the fields as the server stores them: TEXT, VARYING and CSTRING for the characters.
bool TvqIBSyntaxProvider::IsTypeWithoutLength(const QString& typeName) const {
    return !IsStandardTypeWithLength(typeName) &&
           !QStringList{"text", "varying", "cstring"}.contains(typeName, Qt::CaseInsensitive);
}

void TvqIBSyntaxProvider::LoadObjectFields(TvqBaseSQLContext& context, TvqMetadataObject& object) {
    // Without access to all of these tables the query could not run, so the object's fields are
    // left as they are.
    if (!catalog::AreAccessible(context, {"RDB$RELATION_FIELDS", "RDB$FIELDS", "RDB$RELATION_CONSTRAINTS",
                                          "RDB$INDICES", "RDB$INDEX_SEGMENTS", "RDB$TYPES"}))
        return;
    TvqMetadataFieldsFetcherFromQuery fetcher(context);
    fetcher.SQL = Format(kFieldsQuery, QuoteWideText(context.NormalizedText(object.Name())));
    // The system tables keep names in fixed-width columns padded with blanks, which would
    // otherwise end up in the field names.
    fetcher.TrimValues = true;
    fetcher.NameColumn = "field_name";
    fetcher.TypeNameColumn = "field_type";
    fetcher.SizeColumn = "field_length";
    fetcher.PrecisionColumn = "field_precision";
    fetcher.NotNullColumn = "field_not_null_constraint";
    // The positions in a key start at 0, so only NULL says no.
    fetcher.PrimaryKeyColumn = "field_pk";
    fetcher.PrimaryKeyFalseValue = kNullValue;
    fetcher.DescriptionColumn = "field_description";
    fetcher.FetchFields(object.GetFields());
}
