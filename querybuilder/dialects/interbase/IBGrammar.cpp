/*
 * Holds the keywords, the scanner tables and the grammar with which InterBase queries are read.
 * The scanner tables refer to the keyword list, and the grammar combines the resulting tokens into
 * named nodes. Those names are also the keys used in interbase::AddBuildRules, so the two have to
 * change together.
 */
#include "querybuilder/dialects/interbase/IBGrammar.h"

namespace interbase {

// The grammar writes some of these words in mixed case, for instance 'SmallInt' or 'RDB$DB_Key';
// the entries here are SMALLINT and RDB$DB_KEY. A word in this list is a keyword and no plain
// name, so one that must also work as a name, like COUNT, is listed again under NameKeyword.
constexpr std::string_view kKeywords = R"(
    ACTION ACTIVE ADD ADMIN AFTER ALL ALTER AND ANY AS ASC ASCENDING AT AUTO AUTODDL AVG BASED BASENAME BASE_NAME
    BEFORE BEGIN BETWEEN BLOB BLOBEDIT BUFFER BY CACHE CASCADE CAST CHAR CHARACTER CHARACTER_LENGTH CHAR_LENGTH CHECK
    CHECK_POINT_LEN CHECK_POINT_LENGTH CLOSE COLLATE COLLATION COLUMN COMMIT COMMITTED COMPILETIME COMPUTED
    CONDITIONAL CONNECT CONSTRAINT CONTAINING CONTINUE COUNT CREATE CSTRING CURRENT CURRENT_DATE CURRENT_TIME
    CURRENT_TIMESTAMP CURSOR DATABASE DATE DAY DB_KEY DEBUG DEC DECIMAL DECLARE DEFAULT DELETE DESC DESCENDING
    DESCRIBE DESCRIPTOR DISCONNECT DISPLAY DISTINCT DO DOMAIN DOUBLE DROP ECHO EDIT ELSE END ENTRY_POINT ESCAPE EVENT
    EXCEPTION EXECUTE EXISTS EXIT EXTERN EXTERNAL EXTRACT FALSE FETCH FILE FILTER FIRST FLOAT FOR FOREIGN FOUND
    FREE_IT FROM FULL FUNCTION GDSCODE GENERATOR GEN_ID GLOBAL GOTO GRANT GROUP GROUP_COMMIT_WAIT
    GROUP_COMMIT_WAIT_TIME HAVING HELP HOUR IF IMMEDIATE IN INACTIVE INDEX INDICATOR INIT INNER INPUT INPUT_TYPE
    INSERT INT INTEGER INTO IS ISOLATION ISQL JOIN KEY LC_MESSAGES LC_TYPE LEFT LENGTH LEV LEVEL LIKE LOGFILE
    LOG_BUFFER_SIZE LOG_BUF_SIZE LONG MANUAL MAX MAXIMUM MAXIMUM_SEGMENT MAX_SEGMENT MERGE MESSAGE MIN MINIMUM MINUTE
    MODULE_NAME MONTH NAMES NATIONAL NATURAL NCHAR NO NOAUTO NOT NULL NUMERIC NUM_LOG_BUFFERS NUM_LOG_BUFS
    OCTET_LENGTH OF ON ONLY OPEN OPTION OR ORDER OUTER OUTPUT OUTPUT_TYPE OVERFLOW PAGE PAGELENGTH PAGES PAGE_SIZE
    PARAMETER PASSWORD PLAN POSITION POST_EVENT PRECISION PREPARE PRIMARY PRIVILEGES PROCEDURE PROTECTED PUBLIC QUIT
    RAW_PARTITIONS RDB$DB_KEY READ REAL RECORD_VERSION REFERENCES RELEASE RESERV RESERVING RESTRICT RETAIN RETURN
    RETURNING_VALUES RETURNS REVOKE RIGHT ROLE ROLLBACK RUNTIME SCHEMA SECOND SEGMENT SELECT SET SHADOW SHARED SHELL
    SHOW SINGULAR SIZE SKIP SMALLINT SNAPSHOT SOME SORT SQLCODE SQLERROR SQLWARNING STABILITY STARTING STARTS
    STATEMENT STATIC STATISTICS SUB_TYPE SUM SUSPEND TABLE TERMINATOR THEN TIME TIMESTAMP TO TRANSACTION TRANSLATE
    TRANSLATION TRIGGER TRIM TRUE TYPE UNCOMMITTED UNION UNIQUE UPDATE UPPER USER USING VALUE VALUES VARCHAR VARIABLE
    VARYING VERSION VIEW WAIT WEEKDAY WHEN WHENEVER WHERE WHILE WITH WORK WRITE YEAR YEARDAY
)";

// Says how text is cut into tokens. The characters _ and $ may continue a word, which makes
// RDB$DB_KEY one token. Single quotes give a string, while double quotes give an identifier.
// Comments nest, so an inner comment's end does not close the outer one.
TvqScannerTables ScannerTables() {
    // The marks ? and : are ordinary symbols here, not the start of a parameter token. The grammar
    // puts a parameter together itself: :Id arrives as a colon and an identifier. The reserved
    // names are the same words that NameKeyword accepts, so keep both lists in step.
    return {.Keywords = kKeywords,
            .ReservedNames = "AVG SUM COUNT MAX MIN TRUE FALSE",
            .Symbols = "; , ( ) = + - || * / ~ ? : .* . < > <= >= !< !> <> !=",
            .WordStart = {.NonAscii = false},
            .WordPart = {.Others = "_$", .NonAscii = false},
            .QuotedForms = {{"'", '\'', kString}, {"\"", '"', kQuotedIdentifier}},
            .NestedComments = true};
}

// FIRST and SKIP take a Primary, not an Expression, because no separator follows the count. In
// SELECT FIRST 5 -A the count is 5 and -A starts the select list; a full expression would swallow
// it as 5 - A. A join may hold further joins before its ON: in A JOIN B JOIN C ON X ON Y, X
// belongs to C and Y to B. PLAN ends a single SELECT, before ORDER BY, and its expressions may
// nest, as in JOIN (A NATURAL, SORT (B NATURAL)).
constexpr std::string_view kGrammar = R"grammar(

// Queries

SelectStatement    = QueryExpression [ OrderByClause ] [ ForUpdateClause ] [ ";" ] ;
QueryExpression    = QueryTerm { setOperation: UNION [ ALL ] QueryTerm } ;
QueryTerm          = QuerySpecification ;
QuerySpecification = SelectClause [ FromClause ] [ WHERE SearchCondition ] [ GroupByClause ]
                     [ HAVING SearchCondition ] [ plan: PLAN PlanExpression ] ;
SelectClause       = SELECT [ transaction: TRANSACTION Identifier ] [ firstSkip: FIRST Primary [ SKIP Primary ] ]
                     ( empty | ALL | DISTINCT ) SelectList ;
ForUpdateClause    = FOR UPDATE [ OF ColumnReference { "," ColumnReference } ] ;

PlanExpression = ( empty | JOIN | MERGE | SORT [ MERGE ] )
                 "(" ( PlanTableItem | PlanExpression ) { "," ( PlanTableItem | PlanExpression ) } ")" ;
PlanTableItem  = ObjectName ( NATURAL | INDEX "(" Identifier { "," Identifier } ")" | ORDER Identifier ) ;

// Sources. Joins that are nested before an ON are written in brackets, so these must be read too.

FromSource = tableFunction: ObjectName "(" ArgumentList ")" [ TableAlias ]
           | table: ObjectName [ TableAlias ]
           | "(" FromList ")" ;
JoinPart   = "," FromSource
           | ( ( INNER | ( LEFT | RIGHT | FULL ) [ OUTER ] ) | empty ) JOIN FromSource [ JoinPart { JoinPart } ]
             ON SearchCondition ;

// Conditions

Predicate      = brackets: "(" SearchCondition ")"
               | ( <!RequireLeftOperand> empty | Expression ) PredicateTail
               | ExistsPredicate
               | singular: SINGULAR "(" SubQuery ")" ;
PredicateTail  = BooleanCriterion | Comparison | is: IS [ NOT ] NULL | LikeTail | BetweenTail | InTail
               | ContainingTail | StartingTail ;
ContainingTail = [ NOT ] CONTAINING Expression ;
StartingTail   = [ NOT ] STARTING [ WITH ] Expression ;

// Expressions

MultiplicativeExpression = UnaryExpression { binary: ( "*" | "/" ) UnaryExpression } ;

Primary = brackets: "(" Expression ")"
        | Literal
        | column: ColumnReference
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | CastExpression
        | parameter: "?" [ IntegerNumber ]
        | parameter: ":" ( Identifier | IntegerNumber ) ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | USER | 'RDB$DB_Key' ;

FunctionCall = QualifiedName "(" ( "*" | [ ALL | DISTINCT ] ArgumentList ) ")" ;
CastTarget   = userType: QualifiedName | standardType:
               ( ( 'SmallInt' | INTEGER | FLOAT | DOUBLE PRECISION | DATE | TIME | 'TimeStamp' | 'BLOb' )
               | ( 'NChar' [ VARYING ] | 'VarChar' | [ NATIONAL ] ( CHAR | CHARACTER ) [ VARYING ] ) [ ~Length ]
               | ( DECIMAL | NUMERIC ) [ ~PrecisionAndScale ] ) ;

// Names

ObjectName      = Identifier ;
ColumnReference = [ Identifier "." ] Identifier ;
NameKeyword     = AVG | SUM | COUNT | MAX | MIN | TRUE | FALSE ;

)grammar";

}  // namespace interbase
