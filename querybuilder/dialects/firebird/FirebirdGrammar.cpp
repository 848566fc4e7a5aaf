/*
 * Defines Firebird's scanner tables and grammar as additions to InterBase's. Rules used but not
 * defined here, such as LikeTail and ObjectName, have to come from the InterBase grammar, which
 * the provider passes in first. Tags such as <from20> tie an alternative to the server version
 * code that the provider sets: 20 admits derived tables, 25 admits SIMILAR TO.
 */
#include "querybuilder/dialects/firebird/FirebirdGrammar.h"

#include <string>

#include "querybuilder/dialects/interbase/IBGrammar.h"

namespace firebird {

// The text opens with a line break, which keeps BIGINT apart from the last InterBase keyword when
// the two lists are joined.
constexpr const char* kFurtherKeywords = R"(
    BIGINT BIT_LENGTH BOTH CASE CROSS CURRENT_CONNECTION CURRENT_ROLE CURRENT_TRANSACTION CURRENT_USER IIF INSENSITIVE
    LAST LEADING LOWER NULLS RECREATE RECURSIVE ROWS ROW_COUNT SAVEPOINT SENSITIVE SIMILAR START SUBSTRING
    TIMEZONE_HOUR TIMEZONE_MINUTE TRAILING
)";

// Copies InterBase's tables and adjusts the copy. ReservedNames is replaced outright, not
// extended, and holds the same eight words as the NameKeyword rule in the grammar, so the two
// lists should change together.
TvqScannerTables ScannerTables() {
    TvqScannerTables tables = interbase::ScannerTables();
    // Static, so the joined text outlives the call and tables that merely refer to it stay valid.
    static const std::string keywords = std::string(tables.Keywords) + kFurtherKeywords;
    // The space makes "@" a symbol of its own; the grammar needs it for parameters such as @Name
    // or @1.
    static const std::string symbols = std::string(tables.Symbols) + " @";
    tables.Keywords = keywords;
    // IIF may be a name here, as the aggregates may, but the server reserves it as well.
    tables.ReservedNames = "AVG SUM COUNT MAX MIN IIF TRUE FALSE";
    tables.Symbols = symbols;
    // Lets x'4A6F' be scanned as one HexString, which the StringLiteral rule accepts beside an
    // ordinary String. Without this form the x would be read apart from the quoted text.
    tables.QuotedForms.push_back({"x'", '\'', kHexString});
    return tables;
}

// On top of InterBase's.
constexpr std::string_view kGrammar = R"grammar(

// Queries

SelectStatement = [ WithClause ] QueryExpression [ OrderByClause ] [ ForUpdateClause ] [ ";" ] ;
WithClause      = WITH [ RECURSIVE ] WithItem { "," WithItem } ;
OrderByItem     = Expression [ ASC | DESC ] [ NULLS ( FIRST | LAST ) ] ;

FromSource = derivedTable: <from20> "(" SubQuery ")" TableAlias
           | tableFunction: ObjectName "(" ArgumentList ")" [ TableAlias ]
           | table: ObjectName [ TableAlias ]
           | "(" FromList ")" ;

// Plans

PlanExpression = words: ( "(" PlanItemList ")" | PlanSort | PlanJoin | PlanMerge | "(" PlanExpression ")" ) ;
PlanItemList   = words: PlanTableItem { PlanTableItem } ;
PlanTableItem  = words: ( ObjectName NATURAL | ObjectName PlanIndexList
                        | ObjectName ORDER Identifier [ PlanIndexList ] ) ;
PlanIndexList  = words: INDEX _"(" Identifier { "," Identifier } ")" ;
PlanSort       = words: SORT _"(" PlanSortBody ")" ;
PlanJoin       = words: JOIN _"(" PlanJoinBody ")" ;
PlanMerge      = words: [ SORT ] MERGE _"(" PlanMergeBody ")" ;
PlanSortBody   = words: ( PlanItemList | "(" PlanSortBody ")" ) ;
PlanJoinBody   = words: ( PlanItemList { "," PlanItemList } | "(" PlanMergeBody ")" ) ;
PlanMergeBody  = words: ( PlanSort "," PlanSort | "(" PlanMergeBody ")" ) ;

// Conditions

PredicateTail = BooleanCriterion
              | Comparison
              | is: IS [ NOT ] NULL
              | isDistinct: IS [ NOT ] DISTINCT FROM Expression
              | LikeTail
              | like: <from25> [ NOT ] SIMILAR TO Expression [ ESCAPE Expression ]
              | BetweenTail
              | InTail
              | ContainingTail
              | StartingTail ;

// Expressions

Primary = brackets: "(" Expression ")"
        | Literal
        | column: ColumnReference
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | <from15> CaseExpression
        | CastExpression
        | IifExpression
        | ExtractExpression
        | SubstringExpression
        | parameter: "?" [ IntegerNumber ]
        | parameter: ":" ( Identifier | IntegerNumber )
        | parameter: "@" ( Identifier | IntegerNumber ) ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | USER | 'RDB$DB_Key' | DATE StringLiteral
        | `Current_Date` | `Current_Time` | `Current_Timestamp` ;

IifExpression = phrase: `iif` "(" SearchCondition "," Expression "," Expression ")" ;
StringLiteral = String | HexString ;
NameKeyword   = AVG | SUM | COUNT | MAX | MIN | IIF | TRUE | FALSE ;

)grammar";

}  // namespace firebird
