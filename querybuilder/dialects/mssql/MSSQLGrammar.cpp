/*
 * Holds the keywords, scanner tables and grammar with which SQL Server queries are read.
 * ScannerTables describes how text is cut into words, symbols, strings, quoted names and
 * parameters, and takes its keywords from kKeywords. The grammar then combines these tokens, from
 * SelectStatement down to the parts of a name. Its rule names and labels, for instance ComputeItem
 * and openQuery, are the keys under which mssql::AddBuildRules registers its builders, so renaming
 * one means renaming the other. A new keyword in a rule belongs in kKeywords too, and in
 * NameKeyword if queries may also use it as a name.
 */
#include "querybuilder/dialects/mssql/MSSQLGrammar.h"

namespace mssql {

// The grammar refers to these words in capitals or in a mixed-case spelling: 'MaxDOP' and `StDevP`
// there are MAXDOP and STDEVP here. A listed word is no longer a plain identifier. A column called
// Hash can be read only because NameKeyword names HASH again, so adding a word here alone makes
// queries fail that use it as a bare name. Names in square brackets or double quotes are tokens of
// their own, and [Order] is a name although ORDER is a keyword. The words that begin with F_ are
// the ones that SystemValueKeyword accepts as values in an expression.
constexpr std::string_view kKeywords = R"(
    ADD ALL ALTER AND ANY AS ASC AUTHORIZATION AUTO AVG BACKUP BASE64 BEGIN BETWEEN BIGINT BINARY BINARY_CHECKSUM BIT
    BREAK BROWSE BULK BY CASCADE CASE CAST CHAR CHARACTER CHECK CHECKPOINT CHECKSUM CHECKSUM_AGG CLOSE CLUSTERED
    COALESCE COLLATE COLUMN COMMIT COMPUTE CONCAT CONSTRAINT CONTAINS CONTAINSTABLE CONTINUE CONVERT COUNT COUNT_BIG
    CREATE CROSS CUBE CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DATEADD DATEDIFF
    DATENAME DATEPART DATETIME DBCC DEALLOCATE DEC DECIMAL DECLARE DEFAULT DELETE DENY DESC DISK DISTINCT DISTRIBUTED
    DOUBLE DROP DUMMY DUMP ELEMENTS ELSE END ERRLVL ESCAPE EXCEPT EXEC EXECUTE EXISTS EXIT EXPAND EXPLICIT FALSE FAST
    FASTFIRSTROW FETCH FILE FILLFACTOR FLOAT FOR FORCE FOREIGN FREETEXT FREETEXTTABLE FROM FULL FUNCTION F_CONNECTIONS
    F_CPU_BUSY F_CURSOR_ROWS F_DATEFIRST F_DBTS F_ERROR F_FETCH_STATUS F_IDENTITY F_IDLE F_IO_BUSY F_LANGID F_LANGUAGE
    F_LOCK_TIMEOUT F_MAX_CONNECTIONS F_MAX_PRECISION F_NESTLEVEL F_OPTIONS F_PACKET_ERRORS F_PACK_RECEIVED F_PACK_SENT
    F_PROCID F_REMSERVER F_ROWCOUNT F_SERVERNAME F_SERVICENAME F_SPID F_TEXTSIZE F_TIMETICKS F_TOTAL_ERRORS F_TOTAL_READ
    F_TOTAL_WRITE F_TRANCOUNT F_VERSION GO GOTO GRANT GROUP HASH HAVING HOLDLOCK IDENTITY IDENTITYCOL IDENTITY_INSERT IF
    IMAGE IN INDEX INNER INSERT INT INTEGER INTERSECT INTO IS JOIN KEEP KEEPFIXED KEY KILL LEFT LIKE LINENO LOAD LOOP
    MAX MAXDOP MERGE MIN MONEY NATIONAL NCHAR NOCHECK NOLOCK NONCLUSTERED NOT NTEXT NULL NULLIF NUMERIC NVARCHAR OF OFF
    OFFSETS ON OPEN OPENDATASOURCE OPENQUERY OPENROWSET OPENXML OPTION OR ORDER OUTER OVER PAGLOCK PARTITION PERCENT
    PLAN PRECISION PRIMARY PRINT PROC PROCEDURE PUBLIC RAISERROR RAW READ READCOMMITTED READPAST READTEXT
    READUNCOMMITTED REAL RECONFIGURE REFERENCES REMOTE REPEATABLEREAD REPLICATION RESTORE RESTRICT RETURN REVOKE RIGHT
    ROBUST ROLLBACK ROLLUP ROWCOUNT ROWGUIDCOL ROWLOCK ROWVERSION RULE SAVE SCHEMA SELECT SERIALIZABLE SESSION_USER SET
    SETUSER SHUTDOWN SMALLDATETIME SMALLINT SMALLMONEY SOME SQL_VARIANT STATISTICS STDEV STDEVP SUM SYSTEM_USER TABLE
    TABLOCK TABLOCKX TEXT TEXTSIZE THEN TIES TIMESTAMP TINYINT TO TOP TRAN TRANSACTION TRIGGER TRUE TRUNCATE TSEQUAL
    UNION UNIQUE UNIQUEIDENTIFIER UNKNOWN UPDATE UPDATETEXT UPDLOCK USE USER VALUES VAR VARBINARY VARCHAR VARP VARYING
    VIEW VIEWS WAITFOR WHEN WHERE WHILE WITH WRITETEXT XLOCK XML XMLDATA ~
)";

// A word may begin with #, so the temporary tables #T and ##T are each read as one word. The
// characters @ and $ are allowed only further on in a word, because a leading @ starts a
// parameter: @Id is a single parameter token, while A@B is one word. The doubled @@ is a symbol,
// which the systemFunction rule expects before the name of the function. The three kinds of
// parameter are told apart by their first character, and Primary has an alternative for each of
// them, so a new kind needs an entry in both places.
TvqScannerTables ScannerTables() {
    // Each quoted form pairs its opening text with the character that closes it, so [ ends at ]
    // and n' at a single quote. The symbol .* is one token, and tableColumns relies on that: T.*
    // is the name T followed by .*, not a name with an empty part. The old outer join operators
    // are missing from the symbols on purpose of the grammar, where ComparisonOperator joins them
    // from two tokens, * and = or = and *. Comments nest, so with one comment inside another the
    // text stays a comment until the outer one is closed.
    return {.Keywords = kKeywords,
            .ReservedNames = "CURSOR EXTERNAL MERGE PIVOT PRECISION REVERT SECURITYAUDIT TABLE TABLESAMPLE UNPIVOT",
            .Symbols = "; , ( ) = * ^ | + - & / % .* @@ . <> != <= !> < >= !< >",
            .WordStart = {"_#~"},
            .WordPart = {"_#$@~"},
            .QuotedForms = {{"'", '\'', kString},
                            {"n'", '\'', kNationalString},
                            {"\"", '"', kQuotedIdentifier},
                            {"[", ']', kBracketedIdentifier}},
            .Parameters = {{'?', kQuestionParameter}, {':', kColonParameter}, {'@', kAtParameter}},
            .ParameterQuotes = "\"[",
            .NestedComments = true};
}

constexpr std::string_view kGrammar = R"grammar(

// Queries

SelectStatement    = [ WithClause ] QueryExpression [ OrderByClause ] [ ComputeClause ] [ ForClause ] [ OptionClause ]
                     [ ";" ] { GO } ;
QueryExpression    = QueryTerm { setOperation: ( UNION [ ALL ] | <from9> EXCEPT | <from9> INTERSECT ) QueryTerm } ;
QuerySpecification = SelectClause ( <!DenyIntoClause> IntoClause | empty ) [ FromClause ] [ WHERE SearchCondition ]
                     [ GroupByClause ] [ HAVING SearchCondition ] ;
// A sign after the count begins the select list, if it can.
SelectClause       = SELECT ( empty | ALL | DISTINCT )
                     ( ( top: TOP Primary ) <next "+" "-"> SelectList
                     | [ top: TOP Expression [ PERCENT ] [ WITH TIES ] ] SelectList ) ;
SelectItem         = allColumns: "*"
                   | equalsItem: ColumnAlias "=" Expression
                   | tableColumns: ObjectName ".*"
                   | item: Expression [ alias: [ AS ] ColumnAlias ] ;
IntoClause         = INTO QualifiedName ;
GroupByClause      = GROUP BY [ ALL ] Expression { "," Expression } [ WITH ( CUBE | ROLLUP ) ] ;

ComputeClause   = COMPUTE ComputeItem { "," ComputeItem } [ BY ExpressionList ] ;
ComputeItem     = ComputeFunction "(" Expression ")" ;
ComputeFunction = `Avg` | `Count` | `Max` | `Min` | `StDev` | `StDevP` | `Var` | `VarP` | `Sum` ;
ForClause       = words: FOR ( BROWSE | 'XML' ( RAW | AUTO | EXPLICIT ) [ "," 'XMLData' ] [ "," ELEMENTS ]
                                        [ "," BINARY BASE64 ] ) ;
OptionClause    = words: OPTION _"(" QueryHint { "," QueryHint } ")" ;
QueryHint       = words: ( HASH ( GROUP | UNION | JOIN ) | ORDER GROUP | CONCAT UNION | MERGE ( UNION | JOIN )
                         | LOOP JOIN | FAST IntegerNumber | FORCE ORDER | 'MaxDOP' IntegerNumber | ROBUST PLAN
                         | KEEP PLAN | 'KeepFixed' PLAN | EXPAND VIEWS ) ;

// Sources

FromSource = ( "(" ( FromList ")" | derivedTable: SubQuery ")" TableAlias [ "(" ColumnAliasList ")" ] )
             | tableFunction: ObjectName "(" ArgumentList ")" [ TableAlias ]
             | table: ObjectName [ TableAlias ] [ TableHintClause ]
             | fullTextTable: ( 'ContainsTable' | 'FreeTextTable' )
               "(" ObjectName "," ( ColumnReference | "*" ) "," StringLiteral [ "," IntegerNumber ] ")" [ TableAlias ]
             | systemFunction: "@@" ObjectName "(" ArgumentList ")" [ TableAlias ] )
           | openQuery: 'OpenQuery' "(" ArgumentList ")" [ TableAlias ] ;
JoinPart   = "," FromSource
           | CROSS JOIN FromSource
           | ( ( INNER | ( LEFT | RIGHT | FULL ) [ OUTER ] ) [ JoinHint ] | empty ) JOIN FromSource
             [ JoinPart { JoinPart } ] ON SearchCondition ;
JoinHint   = LOOP | HASH | MERGE | REMOTE ;

TableHintClause = words: WITH "(" TableHint { "," TableHint } ")" ;
TableHint       = words: INDEX ( "(" IndexName [ "," IndexName ] ")" | ~"=" ~Identifier )
                | 'FastFirstRow' | 'HoldLock' | 'NoLock' | 'PagLock' | 'ReadCommitted' | 'ReadPast' | 'ReadUncommitted'
                | 'RepeatableRead' | 'RowLock' | SERIALIZABLE | 'TabLock' | 'TabLockX' | 'UpdLock' | 'XLock' ;
IndexName       = Identifier | IntegerNumber ;

// Conditions

Predicate          = brackets: "(" SearchCondition ")"
                   | ( <!RequireLeftOperand> empty | Expression ) PredicateTail
                   | ExistsPredicate
                   | fullTextSearch: ( CONTAINS | 'FreeText' ) "(" ( ColumnReference | "*" ) "," StringLiteral ")" ;
PredicateTail      = <OperandIsCondition> BooleanCriterion
                   | Comparison
                   | is: IS [ NOT ] ( NULL | <from9> FALSE | <from9> TRUE | <from9> UNKNOWN )
                   | LikeTail
                   | BetweenTail
                   | InTail ;
ComparisonOperator = ( "=" | "<>" | "!=" | "<=" | "!>" | "<" | ">=" | "!<" | ">" ) | <upTo8> "*" "=" | <upTo8> "=" "*" ;

// Expressions

Expression         = AdditiveExpression { binary: ( "^" | "|" ) AdditiveExpression } ;
AdditiveExpression = MultiplicativeExpression { binary: ( "+" | "-" | "&" ) MultiplicativeExpression } ;

Primary = ( brackets: "(" Expression ")"
          | Literal
          | column: ColumnReference
          | FunctionCall
          | scalarQuery: "(" SubQuery ")"
          | AnalyticFunctionCall
          | CaseExpression
          | CastExpression
          | ConvertExpression
          | DateFunctionCall
          | parameter: QuestionParameter
          | parameter: ColonParameter
          | parameter: AtParameter ) [ CollateClause ] ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | DateTimeLiteral | SystemValueKeyword
        | 'Current_TimeStamp' | CURRENT_USER | SESSION_USER | SYSTEM_USER | 'IdentityCol' | USER ;

StringLiteral        = NationalString | String ;
CollateClause        = COLLATE Identifier ;
KeywordFunctionName  = `All` | `Distinct` | `Left` | `Right` | `Char` | `NChar` | `Coalesce` | `NullIf` ;
AnalyticFunctionCall = phrase: FunctionCall OVER _"(" [ PARTITION BY ExpressionList ] [ OrderByClause ] ")" ;
ConvertExpression    = CONVERT "(" CastTarget "," Expression [ "," IntegerNumber ] ")" ;
DateFunctionCall     = ( `DateName` | `DatePart` | `DateDiff` | `DateAdd` ) "(" PlainIdentifier { "," Expression } ")" ;
CastTarget           = standardType: ( QualifiedName | NATIONAL TEXT | DOUBLE PRECISION
                                     | [ NATIONAL ] ( CHAR | CHARACTER ) [ VARYING ] | BINARY VARYING )
                       [ ~PrecisionAndScale ] ;

SystemValueKeyword = F_CONNECTIONS | F_CPU_BUSY | F_CURSOR_ROWS | F_DATEFIRST | F_DBTS | F_ERROR | F_FETCH_STATUS
                   | F_IDENTITY | F_IDLE | F_IO_BUSY | F_LANGID | F_LANGUAGE | F_LOCK_TIMEOUT | F_MAX_CONNECTIONS
                   | F_MAX_PRECISION | F_NESTLEVEL | F_OPTIONS | F_PACK_RECEIVED | F_PACK_SENT | F_PACKET_ERRORS
                   | F_PROCID | F_REMSERVER | F_ROWCOUNT | F_SERVERNAME | F_SERVICENAME | F_SPID | F_TEXTSIZE
                   | F_TIMETICKS | F_TOTAL_ERRORS | F_TOTAL_READ | F_TOTAL_WRITE | F_TRANCOUNT | F_VERSION ;

// Names

Identifier      = PlainIdentifier | BracketedIdentifier | QuotedIdentifier | NameKeyword ;
ObjectName      = [ [ [ ( Identifier | empty ) "." ] ( Identifier | empty ) "." ] ( Identifier | empty ) "." ]
                  Identifier ;
ColumnReference = [ [ [ [ ( Identifier | empty ) "." ] ( Identifier | empty ) "." ] ( Identifier | empty ) "." ]
                  Identifier "." ] ( Identifier | 'IdentityCol' | 'RowGUIDCol' ) ;

NameKeyword = AUTO | BASE64 | CAST | CONCAT | CUBE | ELEMENTS | EXPAND | EXPLICIT | FAST | FASTFIRSTROW | FORCE | HASH
            | KEEP | KEEPFIXED | LOOP | MAXDOP | MERGE | NOLOCK | PAGLOCK | PRECISION | RAW | READCOMMITTED | READPAST
            | READUNCOMMITTED | REMOTE | REPEATABLEREAD | ROBUST | ROLLUP | ROWLOCK | SERIALIZABLE | TABLOCK | TABLOCKX
            | TIES | UPDLOCK | VIEWS | XLOCK | XMLDATA | AVG | SUM | COUNT | COUNT_BIG | CHECKSUM_AGG | MAX | MIN
            | STDEV | STDEVP | VAR | VARP | CHECKSUM | BINARY_CHECKSUM | TRUE | FALSE | BIGINT | INT | INTEGER
            | SMALLINT | TINYINT | BIT | REAL | MONEY | SMALLMONEY | DATETIME | SMALLDATETIME | TEXT | NTEXT | IMAGE
            | CURSOR | SQL_VARIANT | TABLE | TIMESTAMP | ROWVERSION | UNIQUEIDENTIFIER | XML | FLOAT | CHAR | NCHAR
            | NVARCHAR | VARCHAR | BINARY | VARBINARY | DECIMAL | DEC | NUMERIC ;

)grammar";

}  // namespace mssql
