#include "querybuilder/component/universal/UniversalGrammar.h"

#include "querybuilder/ast/parsing/Syntax.h"

namespace {

// A tilde is a letter, so alone it is a keyword and no symbol.
constexpr std::string_view kKeywords = R"(
    ALL AND ANY AS ASC AVG BETWEEN BIT BIT_LENGTH BY CASE CAST CHAR CHARACTER CHARACTER_LENGTH CHAR_LENGTH COALESCE
    CONVERT COUNT CROSS CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER DATE DAY DEC DECIMAL DESC DISTINCT DOUBLE ELSE END
    ESCAPE EXCEPT EXISTS EXTRACT FALSE FLOAT FOR FROM FULL GROUP HAVING HOUR IN INNER INT INTEGER INTERSECT INTERVAL IS
    JOIN LEFT LIKE LOWER MAX MICROSECOND MIN MINUTE MONTH NATIONAL NCHAR NOT NULL NULLIF NUMERIC OCTET_LENGTH ON OR
    ORDER OUTER POSITION PRECISION REAL RIGHT SECOND SELECT SESSION_USER SMALLINT SOME SUBSTRING SUM SYSTEM_USER THEN
    TIME TIMESTAMP TO TRANSLATE TRIM TRUE UNION UPPER VARCHAR VARYING WHEN WHERE WITH YEAR ZONE ~
)";

// The server is not known, so these are the words that any of the usual ones reserves or gives a meaning of its own.
constexpr std::string_view kReservedNames = R"(
    ADD ALTER BEGIN BOTH CHECK COLLATE COLUMN COMMENT COMMIT CONNECT CONSTRAINT CREATE CURRENT CURRENT_DATE CURSOR
    DATABASE DECLARE DEFAULT DELETE DROP EXEC EXECUTE FALSE FETCH FILE FOREIGN FUNCTION GRANT IDENTITY IF INDEX INSERT
    INTO KEY LEADING LEVEL LIMIT LOCALTIME LOCALTIMESTAMP MINUS NATURAL NUMBER OF OFFSET ONLY OPTION OVER PERCENT PLAN
    PRIMARY PROCEDURE PUBLIC RANGE REFERENCES REVOKE ROLLBACK ROW ROWID ROWNUM ROWS SCHEMA SET SIZE SYSDATE TABLE TOP
    TRAILING TRANSACTION TRIGGER TRUE UNIQUE UPDATE USER USING VALUE VALUES VIEW WINDOW
)";

TvqScannerTables ScannerTables() {
    return {.Keywords = kKeywords,
            .ReservedNames = kReservedNames,
            .Symbols = ". , ; ( ) * = .* + - || / % ? : @ <> != <= !> < >= !< >",
            .WordStart = {"_#~"},
            .WordPart = {"_#$@~"},
            .QuotedForms = {{"'", '\'', kString},
                            {"\"", '"', kQuotedIdentifier},
                            {"[", ']', kBracketedIdentifier},
                            {"`", '`', kBackquotedIdentifier}}};
}

constexpr std::string_view kGrammar = R"grammar(

SelectItem = allColumns: "*"
           | equalsItem: ColumnAlias "=" Expression
           | tableColumns: ObjectName ".*"
           | item: Expression [ alias: [ AS ] ColumnAlias ] ;

Primary = brackets: "(" Expression ")"
        | Literal
        | column: ColumnReference
        | FunctionCall
        | SubstringExpression
        | scalarQuery: "(" SubQuery ")"
        | CaseExpression
        | CastExpression
        | parameter: "?" [ IntegerNumber ]
        | parameter: ":" ( Identifier | IntegerNumber )
        | parameter: "@" ( Identifier | IntegerNumber ) ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | DateTimeLiteral
        | 'Current_TimeStamp' | CURRENT_USER | SESSION_USER | SYSTEM_USER ;

ArgumentList        = [ ( Expression | SearchCondition ) { "," Expression } ] ;
KeywordFunctionName = `Position` | `Char_Length` | `Character_Length` | `Octet_Length` | `Bit_Length` | `Extract`
                    | `SubString` | `Upper` | `Lower` | `Convert` | `Translate` | `Trim` | `Left` | `Right`
                    | `Current_Time` | `Current_Timestamp` | `Day` | `Hour` | `Microsecond` | `Minute` | `Month`
                    | `Second` | `Year` | `NullIf` | `Coalesce` ;

Identifier  = PlainIdentifier | BracketedIdentifier | QuotedIdentifier | BackquotedIdentifier | NameKeyword ;
NameKeyword = AVG | MAX | MIN | SUM | COUNT | TRUE | FALSE ;

)grammar";

}  // namespace

const TvqSyntax& UniversalSyntax() {
    static const TvqSyntax syntax(ScannerTables(), kGrammar,
                                  [](TvqBuildRules& rules) { rules.SetOperatorsAsWritten = true; });
    return syntax;
}
