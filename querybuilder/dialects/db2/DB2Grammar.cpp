/*
 * Supplies the scanner tables and the grammar text for DB2. Two word lists feed both: the scanner
 * knows the words of either list as keywords, but only those of the second are offered as names,
 * through the generated rule NameKeyword. A word of the first list is thus valid only where the
 * grammar mentions it, as DAY is in a duration or as a function. Moving a word from one list to
 * the other therefore changes which queries are accepted, with no change to the grammar. What is
 * parsed by these rules is turned into nodes by the functions that AddBuildRules binds to the rule
 * names and labels.
 */
#include "querybuilder/dialects/db2/DB2Grammar.h"

#include "platform/system/StringFunx.h"

namespace db2 {
namespace {

// These never stand as names.
constexpr std::string_view kReservedWords = R"(
    ACCTNG AGE APPLNAME ASC ASYNCHRONY BERNOULLI BIT CLIENT CLIENT_ACCTNG CLIENT_APPLNAME CLIENT_USERID
    CLIENT_WRKSTNNAME CS DAY DAYS DEGREE DESC FEDERATED FIRST HOUR HOURS IMPLICIT KEEP LAST LOCKS MICROSECOND
    MICROSECONDS MINUTE MINUTES MONTH MONTHS REPEATABLE RR RS SECOND SECONDS SERVER SHARE SNAPSHOT SQLCODE TIMEOUT
    TIMEZONE TRANSFORM TYPES UR USE USERID WRKSTNNAME XMLPARSE YEAR YEARS ZONE
)";

// The server reserves these, but takes each as a name wherever nothing else fits.
constexpr std::string_view kNameKeywords = R"(
    ABS ACTIVATE ADD AFTER ALIAS ALL ALLOCATE ALLOW ALTER AND ANY ARE ARRAY AS ASENSITIVE ASSOCIATE ASUTIME ASYMMETRIC
    AT ATOMIC ATTRIBUTES AUDIT AUTHORIZATION AUX AUXILIARY AVG BEFORE BEGIN BETWEEN BIGINT BINARY BLOB BOOLEAN BOTH
    BUFFERPOOL BY CACHE CALL CALLED CAPTURE CARDINALITY CASCADED CASE CAST CCSID CEIL CEILING CHAR CHARACTER
    CHARACTER_LENGTH CHAR_LENGTH CHECK CLOB CLOSE CLUSTER COALESCE COLLATE COLLECT COLLECTION COLLID COLUMN COMMENT
    COMMIT CONCAT CONDITION CONNECT CONNECTION CONSTRAINT CONTAINS CONTINUE CONVERT CORR CORRELATION CORRESPONDING
    COUNT COUNT_BIG COVAR COVARIANCE COVAR_POP COVAR_SAMP CREATE CROSS CUBE CUME_DIST CURRENT CURRENT_DATE
    CURRENT_DEFAULT_TRANSFORM_GROUP CURRENT_LC_CTYPE CURRENT_PATH CURRENT_ROLE CURRENT_SCHEMA CURRENT_SERVER
    CURRENT_TIME CURRENT_TIMESTAMP CURRENT_TIMEZONE CURRENT_TRANSFORM_GROUP_FOR_TYPE CURRENT_USER CURSOR CYCLE DATA
    DATABASE DATAPARTITIONNAME DATAPARTITIONNUM DATE DB2GENERAL DB2GENRL DB2SQL DBINFO DBPARTITIONNAME DBPARTITIONNUM
    DEALLOCATE DEC DECIMAL DECLARE DEFAULT DEFAULTS DEFINITION DELETE DENSERANK DENSE_RANK DEREF DESCRIBE DESCRIPTOR
    DETERMINISTIC DIAGNOSTICS DISABLE DISALLOW DISCONNECT DISTINCT DO DOUBLE DROP DSSIZE DYNAMIC EACH EDITPROC ELEMENT
    ELSE ELSEIF ENABLE ENCODING ENCRYPTION END END-EXEC ENDING ERASE ESCAPE EVERY EXCEPT EXCEPTION EXCLUDING EXCLUSIVE
    EXEC EXECUTE EXISTS EXIT EXP EXPLAIN EXTERNAL EXTRACT FALSE FENCED FETCH FIELDPROC FILE FILTER FINAL FLOAT FLOOR
    FOR FOREIGN FREE FROM FULL FUNCTION FUSION GENERAL GENERATED GET GLOBAL GO GOTO GRANT GRAPHIC GROUP GROUPING
    HANDLER HASH HASHED_VALUE HAVING HINT HOLD IDENTITY IF IMMEDIATE IN INCLUDING INCLUSIVE INCREMENT INDEX INDICATOR
    INHERIT INNER INOUT INSENSITIVE INSERT INT INTEGER INTEGRITY INTERSECT INTERSECTION INTERVAL INTO IS ISOBID
    ISOLATION ITERATE JAR JAVA JOIN KEY LABEL LANGUAGE LARGE LATERAL LC_CTYPE LEADING LEAVE LEFT LIKE LINKTYPE LN
    LOCAL LOCALDATE LOCALE LOCALTIME LOCALTIMESTAMP LOCATOR LOCATORS LOCK LOCKMAX LOCKSIZE LONG LOOP LOWER MAINTAINED
    MATCH MATERIALIZED MAX MAXVALUE MEMBER MERGE METHOD MIN MINVALUE MOD MODE MODIFIES MODULE MULTISET NATIONAL
    NATURAL NCHAR NCLOB NEW NEW_TABLE NEXTVAL NO NOCACHE NOCYCLE NODENAME NODENUMBER NOMAXVALUE NOMINVALUE NONE
    NOORDER NORMALIZE NORMALIZED NOT NULL NULLIF NULLS NUMERIC NUMPARTS OBID OCTET_LENGTH OF OLD OLD_TABLE ON ONLY
    OPEN OPTIMIZATION OPTIMIZE OPTION OR ORDER OUT OUTER OVER OVERLAPS OVERLAY OVERRIDING PACKAGE PADDED PAGESIZE
    PARAMETER PART PARTITION PARTITIONED PARTITIONING PARTITIONS PASSWORD PATH PERCENTILE_CONT PERCENTILE_DISC
    PERCENT_RANK PIECESIZE PLAN POSITION POWER PRECISION PREPARE PREVVAL PRIMARY PRIQTY PRIVILEGES PROCEDURE PROGRAM
    PSID QUERY QUERYNO RANGE RANK READ READS REAL RECOVERY RECURSIVE REF REFERENCES REFERENCING REFRESH REGR_AVGX
    REGR_AVGY REGR_COUNT REGR_ICPT REGR_INTERCEPT REGR_R2 REGR_SLOPE REGR_SXX REGR_SXY REGR_SYY RELEASE RENAME REPEAT
    RESET RESIGNAL RESTART RESTRICT RESULT RESULT_SET_LOCATOR RETURN RETURNS REVOKE RIGHT ROLLBACK ROLLUP ROUTINE ROW
    ROWNUMBER ROWS ROWSET ROW_NUMBER RRN RUN SAVEPOINT SCHEMA SCOPE SCRATCHPAD SCROLL SEARCH SECQTY SECURITY SELECT
    SENSITIVE SEQUENCE SESSION SESSION_USER SET SIGNAL SIMILAR SIMPLE SMALLINT SOME SOURCE SPECIFIC SPECIFICTYPE SQL
    SQLEXCEPTION SQLID SQLSTATE SQLWARNING SQRT STACKED STANDARD START STARTING STATEMENT STATIC STAY STDDEV
    STDDEV_POP STDDEV_SAMP STOGROUP STORES STYLE SUBMULTISET SUBSTRING SUM SUMMARY SYMMETRIC SYNONYM SYSTEM
    SYSTEM_USER TABLE TABLESAMPLE TABLESPACE THEN TIME TIMESTAMP TIMEZONE_HOUR TIMEZONE_MINUTE TO TRAILING TRANSACTION
    TRANSLATE TRANSLATION TREAT TRIGGER TRIM TRUE TYPE UESCAPE UNDO UNION UNIQUE UNKNOWN UNNEST UNTIL UPDATE UPPER
    USAGE USER USING VALIDPROC VALUE VALUES VAR VARCHAR VARIABLE VARIANCE VARIANT VARYING VAR_POP VAR_SAMP VCAT
    VERSION VIEW VOLATILE VOLUMES WHEN WHENEVER WHERE WHILE WIDTH_BUCKET WINDOW WITH WITHIN WITHOUT WLM WRITE XMLAGG
    XMLELEMENT
)";

// ORDER BY has two places. With FETCH FIRST behind it, it belongs to the QuerySpecification;
// without, it is left to the SelectStatement, where it orders the whole expression. TABLE in FROM
// also has two meanings: before a bracketed SELECT it is a lateral derived table, before a
// bracketed function call a table function. A duration binds to its Primary more tightly than any
// sign, so d + 2 DAYS adds 2 DAYS to d. The labels lateral, valuesTable, typedTable, concat and
// duration are keys in AddBuildRules and cannot be renamed here alone.
constexpr std::string_view kGrammar = R"grammar(

// Queries

SelectStatement    = [ WithClause ] QueryExpression [ OrderByClause ] [ ForUpdateClause | ForReadOrFetchOnlyClause ]
                     [ OptimizeForClause ] [ IsolationClause ] [ ";" ] ;
QuerySpecification = SelectClause FromClause [ WHERE SearchCondition ] [ GroupByClause ] [ HAVING SearchCondition ]
                     [ OrderByClause FetchFirstClause | FetchFirstClause ] ;
// Without the gate "distinct a" would be a column with an alias.
SelectClause       = SELECT ( <!next ALL DISTINCT> empty | ALL | DISTINCT ) SelectList ;
SelectItem         = allColumns: "*"
                   | equalsItem: ColumnAlias "=" Expression
                   | tableColumns: ObjectName ".*"
                   | item: Expression [ alias: [ AS ] ColumnAlias ] ;
ColumnAlias        = Identifier ;
OrderByItem        = Expression [ ASC | DESC ] [ NULLS ( FIRST | LAST ) ] ;

FetchFirstClause         = FETCH FIRST ( empty | IntegerNumber ) ( ROW | ROWS ) ONLY ;
ForUpdateClause          = FOR UPDATE [ OF ColumnReference { "," ColumnReference } ] ;
ForReadOrFetchOnlyClause = FOR ( READ | FETCH ) ONLY ;
OptimizeForClause        = OPTIMIZE FOR IntegerNumber ( ROW | ROWS ) ;
IsolationClause          = WITH ( 'RR' | 'RS' | 'CS' | 'UR' ) [ USE AND KEEP ( SHARE | UPDATE | EXCLUSIVE ) LOCKS ] ;

// Sources

FromClause = FROM ( empty | FromList ) ;
FromSource = "(" FromList ")"
           | derivedTable: [ lateral: ( LATERAL | TABLE ) [ ReturnDataUntilClause WITHIN ] ] "(" SubQuery ")"
             TableAlias [ "(" ColumnAliasList ")" ]
           | valuesTable: ValuesClause TableAlias [ "(" ColumnAliasList ")" ]
           | tableFunction: TABLE "(" ObjectName "(" ArgumentList ")" ")" [ TableAlias ]
           | table: ObjectName [ TableAlias ] [ TablesampleClause ]
           | typedTable: ( ONLY | OUTER ) "(" ObjectName ")" [ TableAlias ] ;

ValuesClause           = words: "(" VALUES ValuesRow { "," ValuesRow } ")" ;
ValuesRow              = Expression | words: "(" Expression { "," Expression } ")" ;
ReturnDataUntilClause  = words: RETURN DATA UNTIL FederatedSqlstateValue { "," FederatedSqlstateValue } ;
FederatedSqlstateValue = words: FEDERATED 'SQLState' [ VALUE ] StringLiteral
                         [ 'SQLCode' IntegerNumber { "," IntegerNumber } ] ;
TablesampleClause      = 'TableSample' ( BERNOULLI _"(" | SYSTEM "(" ) Expression ")"
                         [ REPEATABLE "(" Expression ")" ] ;

// Expressions

AdditiveExpression = MultiplicativeExpression { binary: ( "+" | "-" | "||" ) MultiplicativeExpression
                                              | concat: CONCAT MultiplicativeExpression } ;
UnaryExpression    = prefix: ( "-" | "+" | "~" ) UnaryExpression | DurationOperand ;
DurationOperand    = Primary [ duration: ( YEAR | YEARS | MONTH | MONTHS | DAY | DAYS | HOUR | HOURS | MINUTE | MINUTES
                                         | SECOND | SECONDS | MICROSECOND | MICROSECONDS ) ] ;

// Without the gates "current date" would be a column with an alias.
Primary = brackets: "(" Expression ")"
        | Literal
        | column: ( <!next CURRENT> empty
                  | <!second DATE DBPARTITIONNUM ISOLATION PATH SCHEMA TIME TIMESTAMP USER> empty ) ColumnReference
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | WindowFunctionCall
        | CaseExpression
        | CastExpression
        | SubstringExpression
        | parameter: "?" [ IntegerNumber ]
        | parameter: ":" ( Identifier | IntegerNumber ) ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | DateTimeLiteral
        | `Current` ( `Client_Acctng` | `Client_ApplName` | `Client_UserId` | `Client_WrkStnName` | `Date`
                    | `DBPartitionNum` | `Default` `Transform` `Group` | `Degree` | `Explain` ( `Mode` | `Snapshot` )
                    | `Federated` `Asynchrony` | `Implicit` `XMLParse` `Option` | `Isolation` | `Lock` `Timeout`
                    | `Maintained` `Table` `Types` `For` `Optimization` | `Package` `Path` | `Path`
                    | `Query` `Optimization` | `Refresh` `Age` | `Schema` | `Server` | `Time` | `TimeStamp`
                    | `TimeZone` | `User` )
        | `Client` ( `Acctng` | `ApplName` | `UserId` | `WrkStnName` )
        | `Current_Date` | `Current_Path` | `Current_Schema` | `Current_Server` | `Current_Time` | `Current_TimeStamp`
        | `Current_TimeZone` | `Current_User` | `Session_User` | `User` | `System_User` ;

StringLiteral       = NationalString | String ;
KeywordFunctionName = `Day` | `Days` | `Hour` | `Microsecond` | `Minute` | `Month` | `Second` | `Year` ;
WindowFunctionCall  = phrase: FunctionCall OVER _"(" [ PARTITION BY Expression { "," Expression } ]
                      [ OrderByClause ] ")" ;

)grammar";

}  // namespace

// The tilde is an operator before a name, and a word character inside one.
TvqScannerTables ScannerTables() {
    // The first list ends in a line break and the second begins with one, so no two words run
    // together where they are joined. The variable is static, so the text is joined once and lives
    // on after the call.
    static const std::string keywords = std::string(kReservedWords).append(kNameKeywords);
    // Only the second list goes in as ReservedNames, in step with the rule NameKeyword. Double
    // quotes enclose names here, not strings, and an n directly before a single quote begins a
    // national string. The marks ? and : are ordinary symbols, since the grammar itself puts
    // parameters together from them: ?1 is the symbol and a number, :id the symbol and an
    // identifier. A new operator in the grammar needs its sign in Symbols too.
    return {.Keywords = keywords,
            .ReservedNames = kNameKeywords,
            .Symbols = ". , ; ( ) * = .* + - || / % ~ ? : <> != <= !> < >= !< >",
            .WordStart = {"_#$@"},
            .WordPart = {"_#$@~"},
            .QuotedForms = {{"'", '\'', kString}, {"n'", '\'', kNationalString}, {"\"", '"', kQuotedIdentifier}}};
}

// Completes the fixed text with the rule NameKeyword, made from the same list that the scanner
// gets. A word added to kNameKeywords is thus known to scanner and grammar at once, and neither
// can fall behind the other.
std::string Grammar() {
    // Line breaks and indents are first reduced to single spaces, since each space becomes a
    // separator between two forms. From ABS and ACTIVATE this makes ABS' | 'ACTIVATE, still
    // without the outermost quotes.
    const QString forms = FromUtf8(kNameKeywords).simplified().replace(" ", "' | '");
    // Adds the first and last quote and the end of the rule, so that it reads NameKeyword = 'ABS'
    // | 'ACTIVATE' and so on up to 'XMLELEMENT' ;. The grammar text ends in a line break, so the
    // rule starts on a line of its own.
    return std::string(kGrammar) + "NameKeyword = '" + forms.toStdString() + "' ;";
}

}  // namespace db2
