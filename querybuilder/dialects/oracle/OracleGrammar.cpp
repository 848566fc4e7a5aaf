/*
 * Describes the Oracle dialect as data: the words, symbols and quotes by which a scanner splits
 * the text, and the grammar that arranges the tokens. ScannerTables hands out the first part and
 * kGrammar holds the second. They depend on each other, since a rule can match only what the
 * tables deliver; CellAssignment, for instance, needs [ and ] among the symbols. The build rules
 * of this dialect look up rule names, labels and words of the grammar, so a renaming has to be
 * made there too. To the C++ compiler all this is plain text, so it reports no misspelt name.
 */
#include "querybuilder/dialects/oracle/OracleGrammar.h"

namespace oracle {

// Keywords parted by white space, in upper case as the grammar mostly writes them. A word that a
// rule matches has to be here as well, as NOCYCLE is for ConnectBy. A keyword is no longer a plain
// identifier, so one that should still serve as a name also needs a place in NameKeyword of the
// grammar: MONTH and SEED stand in both lists, MEASURES only in this one. SEQUENTAL and SEQUENTIAL
// are both present because ModelRulesClause accepts either. The raw string needs no delimiter of
// its own, since no closing bracket followed by a double quote occurs in the list.
constexpr std::string_view kKeywords = R"(
    ACCESS ADD ALL ALTER AND ANY AS ASC AUDIT AUTO AUTOMATIC AVG BASE64 BETWEEN BFILE BINARY BINARY_DOUBLE
    BINARY_FLOAT BIT BLOB BLOCK BY BYTE CASE CAST CHAR CHARACTER CHECK CLOB CLUSTER COLUMN COMMENT COMPRESS CONCAT
    CONNECT CONSTRAINT COUNT CREATE CROSS CUBE CURRENT DATE DAY DEC DECIMAL DEFAULT DELETE DESC DIMENSION DISTINCT
    DOUBLE DROP ELEMENTS ELSE EMPTY END ESCAPE EXCLUSIVE EXISTS EXPAND EXPLICIT EXTRACT FALSE FAST FASTFIRSTROW FILE
    FIRST FLOAT FOLLOWING FOR FORCE FROM FULL GRANT GROUP HASH HAVING HOUR IDENTIFIED IGNORE IMMEDIATE IN INCREMENT
    INDEX INITIAL INNER INSERT INT INTEGER INTERSECT INTERVAL INTO IS ITERATE JOIN KEEP KEEPFIXED LAST LEFT LEVEL
    LIKE LOCAL LOCK LONG LONG_RAW LOOP MAIN MAX MAXDOP MAXEXTENTS MEASURES MERGE MIN MINUS MINUTE MLSLABEL MODE
    MODEL MODIFY MONTH NAN NATIONAL NAV NCHAR NCLOB NOAUDIT NOCOMPRESS NOCYCLE NOLOCK NOT NOWAIT NULL NULLS NUMBER
    NUMERIC NVARCHAR2 OF OFFLINE ON ONLINE ONLY OPTION OR ORDER OUTER OVER PAGLOCK PARTITION PCTFREE PRECEDING
    PRECISION PRIOR PRIVILEGES PUBLIC RANGE RAW READ READCOMMITED READPAST READUNCOMMITED REAL REFERENCE REMOTE
    RENAME REPEATABLEREAD RESOURCE RETURN REVOKE RIGHT ROBUST ROLLUP ROW ROWID ROWLOCK ROWNUM ROWS RULES SAMPLE
    SECOND SEED SELECT SEQUENTAL SEQUENTIAL SERIALIZABLE SESSION SET SHARE SIBLINGS SINGLE SIZE SMALLINT SOME START
    STDEV STDEVP SUBPARTITION SUBSTRING SUCCESSFUL SUM SYNONYM SYSDATE TABLE TABLOCK TABLOCKX THEN TIES TIME
    TIMESTAMP TIMEZONE_HOUR TIMEZONE_MINUTE TO TRIGGER TRUE TYPE UID UNBOUNDED UNION UNIQUE UNTIL UPDATE UPDATED
    UPDLOCK UPSERT UROWID USER VALIDATE VALUES VAR VARCHAR VARCHAR2 VARP VARYING VIEW VIEWS WAIT WHEN WHENEVER WHERE
    WITH XLOCK XML XMLDATA YEAR ZONE
)";

// Gives the scanner what it needs to split Oracle text into tokens. The designated initialisers
// have to keep the order in which TvqScannerTables declares its members, and a member that is left
// out gets its default. The keyword view refers to a literal that lasts as long as the program, so
// it stays valid after the call. RAW and ROWID are both keywords and reserved names, while
// CONNECT_BY_ROOT, NATURAL and USING are reserved names only.
TvqScannerTables ScannerTables() {
    // Some symbols begin with another one, as <= does with <, so the longer has to win where both
    // fit. The outer join mark is not a symbol: the grammar reads (+) as three, which allows
    // spaces in between. WordPart keeps emp$no one word. A quoted form gives the opening text, the
    // closing character and the token kind, so n'abc' becomes a national string and 'abc' an
    // ordinary one. The parameter characters lead to the kinds that Primary accepts as
    // QuestionParameter, ColonParameter and AmpersandParameter; another character would need an
    // entry here and an alternative there.
    return {.Keywords = kKeywords,
            .ReservedNames = "CONNECT_BY_ROOT NATURAL RAW ROWID USING",
            .Symbols = "; / , ( ) = [ ] + - || * .* . @ <> != <= !> < >= !< >",
            .WordStart = {"~"},
            .WordPart = {"_#$~"},
            .QuotedForms = {{"'", '\'', kString}, {"n'", '\'', kNationalString}, {"\"", '"', kQuotedIdentifier}},
            .Parameters = {{'?', kQuestionParameter}, {':', kColonParameter}, {'&', kAmpersandParameter}},
            .ParameterQuotes = "\"",
            .NestedComments = true};
}

// The delimiter "grammar" is needed because the rules quote the closing bracket, which would end a
// plain raw string. A from9 or from10 mark opens an alternative and ties it to that server version
// or later: WAIT needs 9, NOCYCLE and SEED need 10. A label before a colon names a part for the
// build rules. The JoinPart nested in JoinPart lets a JOIN b JOIN c ON x ON y parse, with x
// joining c and y joining b. In Primary, brackets, tuples and scalar queries all open with the
// same bracket, so the first token cannot decide between them.
constexpr std::string_view kGrammar = R"grammar(

// Queries

SelectStatement    = ( empty | <from9> WithClause ) QueryExpression [ OrderByClause ] [ ForUpdateClause ]
                     [ restriction: SubQueryRestrictionClause ] [ ";" | "/" ] ;
SubQuery           = ( empty | <from9> WithClause ) QueryExpression [ OrderByClause ] ;
WithItem           = Identifier AS "(" SubQuery ")" ;
QueryExpression    = QueryTerm { setOperation: ( UNION [ ALL ] | INTERSECT | MINUS ) QueryTerm } ;
QuerySpecification = SelectClause [ FromClause ] [ WHERE SearchCondition ] ( empty | <from9> HierarchicalQueryClause )
                     [ GroupByClause ] [ HAVING SearchCondition ] [ ModelClause ] ;
SelectClause       = SELECT ( empty | ALL | DISTINCT | UNIQUE ) SelectList ;
OrderByClause      = ORDER [ SIBLINGS ] BY OrderByItem { "," OrderByItem } ;
OrderByItem        = Expression [ ASC | DESC ] [ NULLS ( FIRST | LAST ) ] ;
ForUpdateClause    = FOR UPDATE [ OF ColumnReference { "," ColumnReference } ] [ NOWAIT | <from9> WAIT IntegerNumber ] ;

SubQueryRestrictionClause = WITH ( READ ONLY | CHECK OPTION [ CONSTRAINT SearchCondition ] ) ;
HierarchicalQueryClause   = [ START WITH SearchCondition ] ConnectBy | ConnectBy START WITH SearchCondition ;
ConnectBy                 = CONNECT BY ( empty | <from10> NOCYCLE ) SearchCondition ;

// Sources

FromSource     = "(" FromList ")" | TableReference [ TableAlias ] ;
JoinPart       = "," FromSource
               | <from9> CROSS JOIN FromSource
               | <from9> ( INNER | ( LEFT | RIGHT | FULL ) [ OUTER ] | empty ) JOIN FromSource
                 [ JoinPart { JoinPart } ] ON SearchCondition ;
TableReference = tableFunction: ObjectName "(" ArgumentList ")"
               | onlyTable: ONLY "(" ObjectName ")" [ PartitionExtension ] [ SampleClause ]
               | table: ObjectName [ PartitionExtension ] [ SampleClause ]
               | collection: TABLE "(" Expression ")"
               | derivedTable: "(" SubQuery [ tableRestriction: SubQueryRestrictionClause ] ")" ;

PartitionExtension = ( PARTITION | SUBPARTITION ) "(" Identifier ")" ;
SampleClause       = SAMPLE [ BLOCK ] "(" ( RealNumber | IntegerNumber ) ")"
                     ( seed: <from10> SEED "(" ( RealNumber | IntegerNumber ) ")" | empty ) ;

// Conditions

PredicateTail      = BooleanCriterion
                   | Comparison
                   | is: IS [ NOT ] NULL
                   | is: IS [ NOT ] NAN
                   | is: IS [ NOT ] EMPTY
                   | isOfType: IS [ NOT ] OF [ TYPE ] "(" TypeOfItem { "," TypeOfItem } ")"
                   | LikeTail
                   | BetweenTail
                   | InTail ;
QuantifiedSubQuery = ( ALL | SOME | ANY ) "(" ( SubQuery | ExpressionList ) ")" ;
TypeOfItem         = words: [ ONLY ] CastTarget ;

// Expressions

MultiplicativeExpression = UnaryExpression { binary: ( "*" | "/" ) UnaryExpression } ;
UnaryExpression          = prefix: ( "-" | "+" ) UnaryExpression | Primary ;

Primary = brackets: "(" Expression ")"
        | ExpressionTuple
        | Literal
        | column: ColumnReference
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | AnalyticFunctionCall
        | CaseExpression
        | CastExpression
        | SubstringExpression
        | parameter: QuestionParameter
        | parameter: ColonParameter
        | parameter: AmpersandParameter
        | phrase: `Prior` Expression
        | ExtractExpression ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | DateTimeLiteral | IntervalLiteral
        | 'SysDate' | 'UId' | USER | 'RowId' | `Level` ;

ExpressionTuple      = tuple: "(" Expression "," Expression { "," Expression } ")" ;
IntervalLiteral      = words: INTERVAL [ "+" | "-" ] StringLiteral IntervalQualifier ;
KeywordFunctionName  = `All` | `Distinct` | `Set` | `Unique` ;
AnalyticFunctionCall = phrase: FunctionCall OVER _"(" [ PARTITION BY Expression { "," Expression } ]
                       [ OrderByClause [ ( ROWS | RANGE ) ( BETWEEN WindowBound AND WindowBound | WindowBound ) ] ] ")" ;
WindowBound          = words: ( CURRENT ROW | ( UNBOUNDED | Expression ) ( PRECEDING | FOLLOWING ) ) ;

CastTarget = userType: QualifiedName | standardType:
             ( 'VarChar2' ~CharacterLength
             | 'NVarChar2' ~Length
             | NUMBER [ ~PrecisionAndScale ]
             | LONG
             | BINARY_FLOAT
             | BINARY_DOUBLE
             | RAW ~Length
             | 'long_raw'
             | 'RowId'
             | 'URowId' [ ~Length ]
             | CHAR [ ~CharacterLength ]
             | 'NChar' [ ~Length ]
             | 'CLOB'
             | 'NCLOB'
             | 'BLOB'
             | 'BFile'
             | ( INT | INTEGER | 'SmallInt' | REAL | DOUBLE PRECISION | DATE )
             | ( [ NATIONAL ] CHARACTER [ VARYING ] | 'VarChar' | BIT [ VARYING ] | 'float' ) [ ~Length ]
             | ( DECIMAL | DEC | NUMERIC ) [ ~PrecisionAndScale ]
             | ( TIME | 'TimeStamp' ) [ ~Length ] [ WITH [ LOCAL ] TIME ZONE ]
             | INTERVAL IntervalQualifier ) ;
CharacterLength = words: "(" IntegerNumber [ BYTE | CHAR ] ")" ;

// The MODEL clause

ModelClause          = MODEL [ CellReferenceOptions ] [ ReturnRowsClause ] { ReferenceModel } MainModel ;
CellReferenceOptions = ( IGNORE NAV | KEEP NAV | empty ) ( UNIQUE DIMENSION | UNIQUE SINGLE REFERENCE | empty ) ;
ReturnRowsClause     = RETURN ( ALL | UPDATED ) ROWS ;
ReferenceModel       = REFERENCE Identifier ON "(" SubQuery ")" ModelColumnClauses [ CellReferenceOptions ] ;
MainModel            = [ MAIN Identifier ] ModelColumnClauses [ CellReferenceOptions ] ModelRulesClause ;
ModelColumnClauses   = [ PartitionByClause [ Identifier ] ]
                       DIMENSION BY "(" ModelColumnList ")" MEASURES "(" ModelColumnList ")" ;
PartitionByClause    = PARTITION BY Expression { "," Expression } ;
ModelColumnList      = ModelColumn { "," ModelColumn } ;
ModelColumn          = Expression [ alias: [ AS ] ColumnAlias ] ;
ModelRulesClause     = RULES ( empty | UPDATE | UPSERT [ ALL ] )
                       ( empty | ( AUTOMATIC | SEQUENTAL | SEQUENTIAL ) ORDER )
                       [ ITERATE "(" IntegerNumber ")" [ UNTIL "(" SearchCondition ")" ] ]
                       "(" ModelRule { "," ModelRule } ")" ;
ModelRule            = ( empty | UPDATE | UPSERT [ ALL ] ) CellAssignment [ OrderByClause ] "=" Expression ;
CellAssignment       = ColumnReference "[" DimensionValue { "," DimensionValue } "]" ;
DimensionValue       = SearchCondition | Expression ;

// Names

ColumnReference = { Identifier "." } ( Identifier | 'RowNum' ) [ "@" Identifier ] [ outerJoinMark: "(" "+" ")" ] ;
QualifiedName   = { Identifier "." } Identifier [ "@" Identifier ] | "@" Identifier ;
ObjectName      = { Identifier "." } Identifier [ "@" Identifier ] ;

NameKeyword = AUTO | BASE64 | BINARY | CAST | CONCAT | CUBE | ELEMENTS | EXPAND | EXPLICIT | FAST | FASTFIRSTROW
            | FORCE | HASH | KEEP | KEEPFIXED | LOOP | MAXDOP | MERGE | MODEL | NOLOCK | PAGLOCK | RAW
            | READCOMMITED | READPAST | READUNCOMMITED | REMOTE | REPEATABLEREAD | ROBUST | ROLLUP | ROWLOCK | SEED
            | SERIALIZABLE | TABLOCK | TABLOCKX | TIES | UPDLOCK | VIEWS | XLOCK | XML | XMLDATA | MONTH | DAY
            | HOUR | MINUTE | YEAR | ZONE | AVG | SUM | COUNT | MAX | MIN | STDEV | STDEVP | VAR | VARP | TRUE
            | FALSE | ROWID | SEQUENTIAL ;

)grammar";

}  // namespace oracle
