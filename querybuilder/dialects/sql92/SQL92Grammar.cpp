/*
 * Defines standard SQL-92 for the parser in three pieces: the tables that cut text into tokens,
 * the grammar rules that differ by dialect, and a function that adjusts how the tree is built. The
 * pieces depend on one another, since a word or symbol that the grammar names has to come out of
 * the scanner as such a token. The syntax provider of this dialect passes all three to one
 * TvqSyntax.
 */
#include "querybuilder/dialects/sql92/SQL92Grammar.h"

#include "querybuilder/ast/parsing/BuildRules.h"

namespace sql92 {

// The tilde is a word character, and a sign only where it stands alone.
constexpr std::string_view kKeywords = R"(
    ABSOLUTE ACTION ADD ALL ALLOCATE ALTER AND ANY ARE AS ASC ASSERTION AT AUTHORIZATION AVG BEGIN BETWEEN BIT
    BIT_LENGTH BOTH BY CASCADE CASCADED CASE CAST CATALOG CHAR CHARACTER CHARACTER_LENGTH CHAR_LENGTH CHECK CLOSE
    COALESCE COLLATE COLLATION COLUMN COMMIT CONNECT CONNECTION CONSTRAINT CONSTRAINTS CONTINUE CONVERT CORRESPONDING
    COUNT CREATE CROSS CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATE DAY DEALLOCATE DEC
    DECIMAL DECLARE DEFAULT DEFERRABLE DEFERRED DELETE DESC DESCRIBE DESCRIPTOR DIAGNOSTICS DISCONNECT DISTINCT DOMAIN
    DOUBLE DROP ELSE END END-EXEC ESCAPE EXCEPT EXCEPTION EXEC EXECUTE EXISTS EXTERNAL EXTRACT FALSE FETCH FIRST FLOAT
    FOR FOREIGN FOUND FROM FULL GET GLOBAL GO GOTO GRANT GROUP HAVING HOUR IDENTITY IMMEDIATE IN INDICATOR INITIALLY
    INNER INPUT INSENSITIVE INSERT INT INTEGER INTERSECT INTERVAL INTO IS ISOLATION JOIN KEY LANGUAGE LAST LEADING
    LEFT LEVEL LIKE LOCAL LOWER MATCH MAX MIN MINUTE MODULE MONTH NAMES NATIONAL NATURAL NCHAR NEXT NO NOT NULL NULLIF
    NUMERIC OCTET_LENGTH OF ON ONLY OPEN OPTION OR ORDER OUTER OUTPUT OVERLAPS PAD PARTIAL POSITION PRECISION PREPARE
    PRESERVE PRIMARY PRIOR PRIVILEGES PROCEDURE PUBLIC READ REAL REFERENCES RELATIVE RESTRICT REVOKE RIGHT ROLLBACK
    ROWS SCHEMA SCROLL SECOND SECTION SELECT SESSION SESSION_USER SET SIZE SMALLINT SOME SPACE SQL SQLCODE SQLERROR
    SQLSTATE SUBSTRING SUM SYSTEM_USER TABLE TEMPORARY THEN TIME TIMESTAMP TIMEZONE_HOUR TIMEZONE_MINUTE TO TRAILING
    TRANSACTION TRANSLATE TRANSLATION TRIM TRUE UNION UNIQUE UNKNOWN UPDATE UPPER USAGE USER USING VALUE VALUES
    VARCHAR VARYING VIEW WHEN WHENEVER WHERE WITH WORK WRITE YEAR ZONE ~
)";

// The reserved names are the same seven words as NameKeyword in the grammar, so a change to one
// list concerns the other. With the tilde in both word sets, ~a is one word, while ~ a is the sign
// and a name.
TvqScannerTables ScannerTables() {
    return {.Keywords = kKeywords,
            .ReservedNames = "AVG MAX MIN SUM COUNT TRUE FALSE",
            .Symbols = ". , ; ( ) * = .* + - || / % ? : <> != <= !> < >= !< >",
            .WordStart = {"_$~"},
            .WordPart = {"_$~"},
            .QuotedForms = {{"'", '\'', kString}, {"\"", '"', kQuotedIdentifier}}};
}

// The raw string needs its own delimiter, because the rules contain a bracket followed by a quote,
// which would end a plain raw string. In a select list, t.* relies on the scanner's symbol ".*"
// being one token. The form with an equals sign puts the alias first: in x = b + 1 the alias is x
// and the expression b + 1. A parameter is a bare ?, a numbered one such as ?1, or a colon with a
// name or number, as in :a and :1.
constexpr std::string_view kGrammar = R"grammar(

SelectItem = allColumns: "*"
           | equalsItem: ColumnAlias "=" Expression
           | tableColumns: ObjectName ".*"
           | item: Expression [ alias: [ AS ] ColumnAlias ] ;

Primary = brackets: "(" Expression ")"
        | Literal
        | column: ColumnReference
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | CaseExpression
        | CastExpression
        | ExtractExpression
        | SubstringExpression
        | parameter: "?" [ IntegerNumber ]
        | parameter: ":" ( Identifier | IntegerNumber ) ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | DateTimeLiteral | 'Current_TimeStamp'
        | CURRENT_USER | SESSION_USER | SYSTEM_USER ;

// Strings with a line break between them are one string, so the second is never an alias.
StringLiteral = String <!next String> ;

KeywordFunctionName = `Position` | `Char_Length` | `Character_Length` | `Octet_Length` | `Bit_Length` | `Extract`
                    | `SubString` | `Upper` | `Lower` | `Convert` | `Translate` | `Trim` | `Current_Time`
                    | `Current_Timestamp` | `NullIf` | `Coalesce` ;

NameKeyword = AVG | MAX | MIN | SUM | COUNT | TRUE | FALSE ;

)grammar";

// Changes the caller's rules in place and leaves their other settings as they came.
void AddBuildRules(TvqBuildRules& rules) {
    rules.SetOperatorsAsWritten = true;
}

}  // namespace sql92
