/*
 * Supplies the MySQL dialect as data: word lists and character tables by which a text is cut into
 * tokens, and a grammar that says how those tokens form queries, conditions, expressions and
 * names. ScannerTables picks the token rules for one quoting mode, while kGrammar serves both
 * modes, since a text in double quotes reaches it already classed as a string or as a quoted
 * identifier. The two halves depend on each other: a keyword or symbol that the grammar spells
 * out, such as ROLLUP or <=>, also stands in the tables, so an extension of the syntax usually
 * touches both.
 */
#include "querybuilder/dialects/mysql/MYSQLGrammar.h"

namespace mysql {

// Words are parted by blanks and line breaks, so the layout carries no meaning. A keyword is not
// thereby barred from being a name: NameKeyword in the grammar readmits words such as COUNT, DATE,
// KEY and YEAR. In "select year from t" the word year can therefore be a column, whereas ORDER,
// which NameKeyword lacks, has to be quoted. DIV, FALSE, KEY, MOD, REPLACE and TRUE stand in this
// list, in kReservedNames and in NameKeyword alike, so a change to one of them concerns three
// places.
constexpr std::string_view kKeywords = R"(
    ACTION ADD ALL ALTER ANALYZE AND ANY AS ASC ASENSITIVE AVG BEFORE BETWEEN BIGINT BINARY BIT BIT_AND BIT_OR
    BIT_XOR BLOB BOOL BOOLEAN BOTH BY CALL CASCADE CASE CAST CHANGE CHAR CHARACTER CHECK COLLATE COLUMN CONDITION
    CONSTRAINT CONTINUE CONVERT COUNT CREATE CROSS CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR
    DATABASE DATABASES DATE DATETIME DAY DAY_HOUR DAY_MICROSECOND DAY_MINUTE DAY_SECOND DEC DECIMAL DECLARE DEFAULT
    DELAYED DELETE DESC DESCRIBE DETERMINISTIC DISTINCT DISTINCTROW DIV DOUBLE DROP DUAL DUMPFILE EACH ELSE ELSEIF
    ENCLOSED END ENUM ESCAPE ESCAPED EXISTS EXIT EXPLAIN EXTRACT FALSE FETCH FIELDS FIXED FLOAT FLOAT4 FLOAT8 FOR
    FORCE FOREIGN FROM FULL FULLTEXT F_CONNECTIONS F_CPU_BUSY F_CURSOR_ROWS F_DATEFIRST F_DBTS F_ERROR
    F_FETCH_STATUS F_IDENTITY F_IDLE F_IO_BUSY F_LANGID F_LANGUAGE F_LOCK_TIMEOUT F_MAX_CONNECTIONS F_MAX_PRECISION
    F_NESTLEVEL F_OPTIONS F_PACKET_ERRORS F_PACK_RECEIVED F_PACK_SENT F_PROCID F_REMSERVER F_ROWCOUNT F_SERVERNAME
    F_SERVICENAME F_SPID F_TEXTSIZE F_TIMETICKS F_TOTAL_ERRORS F_TOTAL_READ F_TOTAL_WRITE F_TRANCOUNT F_VERSION
    GEOMETRY GRANT GROUP GROUP_CONCAT HAVING HIGH_PRIORITY HOUR HOUR_MICROSECOND HOUR_MINUTE HOUR_SECOND IGNORE IN
    INDEX INFILE INNER INOUT INSENSITIVE INSERT INT INT1 INT2 INT3 INT4 INT8 INTEGER INTERVAL INTO IS ITERATE JOIN
    KEY KEYS KILL LEADING LEAVE LEFT LIKE LIMIT LINES LINESTRING LOAD LOCALTIME LOCALTIMESTAMP LOCK LONG LONGBLOB
    LONGTEXT LOOP LOW_PRIORITY MATCH MAX MEDIUMBLOB MEDIUMINT MEDIUMTEXT MICROSECOND MIDDLEINT MIN MINUTE
    MINUTE_MICROSECOND MINUTE_SECOND MOD MODE MODIFIES MONTH MULTIGEOMETRY MULTILINESTRING MULTIPOINT MULTIPOLYGON
    NATIONAL NATURAL NCHAR NO NOT NO_WRITE_TO_BINLOG NULL NUMERIC NVARCHAR OFFSET ON OPTIMIZE OPTION OPTIONALLY OR
    ORDER OUT OUTER OUTFILE POINT POLYGON PRECISION PRIMARY PROCEDURE PURGE QUARTER RAID0 READ READS REAL REFERENCES
    REGEXP RELEASE RENAME REPEAT REPLACE REQUIRE RESTRICT RETURN REVOKE RIGHT RLIKE ROLLUP SCHEMA SCHEMAS SECOND
    SECOND_MICROSECOND SELECT SENSITIVE SEPARATOR SET SHARE SHOW SMALLINT SOME SONAME SPATIAL SPECIFIC SQL
    SQLEXCEPTION SQLSTATE SQLWARNING SQL_BIG_RESULT SQL_BUFFER_RESULT SQL_CACHE SQL_CALC_FOUND_ROWS SQL_NO_CACHE
    SQL_SMALL_RESULT SSL STARTING STD STDDEV STDDEV_POP STDDEV_SAMP STDEV STRAIGHT_JOIN SUM TABLE TERMINATED TEXT
    THEN TIME TIMESTAMP TIMEZONE_HOUR TIMEZONE_MINUTE TINYBLOB TINYINT TINYTEXT TO TRAILING TRIGGER TRUE UNDO UNION
    UNIQUE UNLOCK UNSIGNED UPDATE USAGE USE USING UTC_DATE UTC_TIME UTC_TIMESTAMP VALUES VARBINARY VARCHAR
    VARCHARACTER VARIANCE VARYING VAR_POP VAR_SAMP WEEK WHEN WHERE WHILE WITH WRITE X509 XOR YEAR YEAR_MONTH
    ZEROFILL ~
)";

// Those of later MySQL versions and of MariaDB too.
constexpr std::string_view kReservedNames = R"(
    ACCESSIBLE CUBE CUME_DIST CURRENT_ROLE DENSE_RANK DIV EMPTY EXCEPT FALSE FIRST_VALUE FUNCTION GENERATED GET GROUPING
    GROUPS IF INTERSECT JSON_TABLE KEY LAG LAST_VALUE LATERAL LEAD LINEAR MAXVALUE MOD NTH_VALUE NTILE OF OVER
    PARTITION PERCENT_RANK RANGE RANK READ_WRITE RECURSIVE REPLACE RESIGNAL RETURNING ROW ROW_NUMBER ROWS SIGNAL STORED
    SYSTEM TRUE VIRTUAL WINDOW
)";

// Three entries depend on the flag and have to change together: the class of a text in double
// quotes, whether backslashes escape in it, and whether double quotes may enclose a parameter
// name. Take the text "a\" as an example. With ANSI quotes the backslash is an ordinary character,
// so this is the complete name a\. Without them the backslash escapes the second quote, and the
// string runs on to the next one. Texts in single quotes and in backquotes are treated the same in
// both modes.
TvqScannerTables ScannerTables(bool ansiQuotes) {
    // Symbols lists the null-safe comparison <=> as a unit of its own; without it the text would
    // fall apart into <= and >. DashCommentsNeedBlank follows the server, for which two dashes
    // open a comment only when a blank or control character comes next: 5--3 is 5 minus -3 and
    // yields 8. HashComments covers comments from a hash sign to the end of the line, and
    // CodeInComments those whose opening is followed by an exclamation mark, the contents of which
    // MySQL executes. The word lists are static, so views of them stay valid after the return.
    return {.Keywords = kKeywords,
            .ReservedNames = kReservedNames,
            .Symbols = "; , ( ) * .* = + - / % . <> != <= !> < >= !< > <=>",
            .WordStart = {"_$~"},
            .WordPart = {"_$~"},
            .QuotedForms = {{.Opening = "'", .Closing = '\'', .Class = kString, .Backslashes = true},
                            {.Opening = "\"",
                             .Closing = '"',
                             .Class = ansiQuotes ? kQuotedIdentifier : kString,
                             .Backslashes = !ansiQuotes},
                            {"`", '`', kBackquotedIdentifier}},
            .Parameters = {{'?', kQuestionParameter}, {':', kColonParameter}, {'@', kAtParameter}},
            .ParameterQuotes = ansiQuotes ? "`\"" : "`",
            .StringIntroducers = true,
            .HashComments = true,
            .DashCommentsNeedBlank = true,
            .CodeInComments = true};
}

// The raw string needs its delimiter word because the grammar contains a closing bracket directly
// before a double quote, which would end a plain raw string. The header has to be included first:
// its extern declaration gives this constexpr variable external linkage, which it would otherwise
// lack. For Column, take title 'T': the second token is a string, title is none of the three date
// words, and a blank parts the two, so title is a column. In N'abc' the tokens touch, so Column
// refuses and StringLiteral takes N as the charset.
constexpr std::string_view kGrammar = R"grammar(

// Queries

SelectStatement    = QueryExpression [ ";" ] ;
SubQuery           = QueryExpression ;
QueryExpression    = QueryTerm { setOperation: UNION [ ALL ] QueryTerm } ;
QuerySpecification = SelectClause [ FromClause ] [ WHERE SearchCondition ] [ GroupByClause ] [ HAVING SearchCondition ]
                     [ OrderByClause ] [ LimitClause ] [ procedure: PROCEDURE FunctionCall ] [ LockingClause ] ;
SelectClause       = SELECT ( ALL | DISTINCT | DISTINCTROW | empty ) { SelectOption } SelectList
                     [ IntoOutfile | IntoDumpFile ] ;
SelectOption       = HIGH_PRIORITY | STRAIGHT_JOIN | SQL_SMALL_RESULT | SQL_BIG_RESULT | SQL_BUFFER_RESULT | SQL_CACHE
                   | SQL_NO_CACHE | SQL_CALC_FOUND_ROWS ;
GroupByClause      = GROUP BY Expression { "," Expression } [ withRollup: WITH ROLLUP ] ;
LimitClause        = LIMIT ( IntegerNumber OFFSET IntegerNumber | IntegerNumber "," IntegerNumber | IntegerNumber ) ;
LockingClause      = FOR UPDATE | LOCK IN SHARE MODE ;

IntoDumpFile = <!DenyIntoClause> INTO DUMPFILE StringLiteral ;
IntoOutfile  = <!DenyIntoClause> INTO OUTFILE StringLiteral
               [ FIELDS [ fieldsTerminatedBy: TERMINATED BY StringLiteral ]
                        [ [ OPTIONALLY ] ( fieldsEnclosedBy: ENCLOSED BY StringLiteral ) ]
                        [ fieldsEscapedBy: ESCAPED BY StringLiteral ] ]
               [ LINES [ linesStartingBy: STARTING BY StringLiteral ]
                       [ linesTerminatedBy: TERMINATED BY StringLiteral ] ] ;

// Conditions, which are values like any other

Expression         = SearchCondition ;
Predicate          = AdditiveExpression
                   | ( <!RequireLeftOperand> empty | AdditiveExpression ) PredicateTail
                   | ExistsPredicate ;
Comparison         = binary: ComparisonOperator ( AdditiveExpression | QuantifiedSubQuery ) ;
ComparisonOperator = "=" | "<>" | "!=" | "<=" | "!>" | "<" | ">=" | "!<" | ">" | "<=>" ;
LikeTail           = like: [ NOT ] LIKE AdditiveExpression [ ESCAPE AdditiveExpression ] ;
BetweenTail        = between: [ NOT ] BETWEEN AdditiveExpression AND AdditiveExpression ;

// Expressions

AdditiveExpression       = MultiplicativeExpression { binary: ( "+" | "-" ) MultiplicativeExpression } ;
MultiplicativeExpression = UnaryExpression { binary: ( "*" | "/" | "%" | MOD | DIV ) UnaryExpression } ;

Primary = brackets: "(" Expression ")"
        | Literal
        | Column
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | ExtractExpression
        | CaseExpression
        | CastExpression
        | GroupConcatFunction
        | phrase: CONVERT "(" Expression ( USING | "," ) Identifier ")"
        | constant: INTERVAL Expression IntervalUnit
        | parameter: QuestionParameter
        | parameter: ColonParameter
        | parameter: AtParameter ( <!next String> | <!touching> ) ;

// N'abc', x'1F' and DATE '2001-02-03' are literals, and never a column with its alias.
Column = column: <!second String> ColumnReference
       | column: <second String> <!next DATE TIME TIMESTAMP> ColumnReference <!touching> ;

// The server joins strings that follow each other into one, so the second is never an alias.
Literal       = IntegerNumber | RealNumber | NULL | StringLiteral | String String { String } | HexNumber
              | DateTimeLiteral | SystemFunctionName
              | ( CURRENT_DATE | CURRENT_TIME | 'Current_TimeStamp' | CURRENT_USER | 'LocalTime' | 'LocalTimeStamp' )
                [ "(" ")" ] ;
StringLiteral = [ charset: <!next DIV MOD> Identifier ] String <!next String> [ collation: COLLATE Identifier ] ;

SystemFunctionName = F_CONNECTIONS | F_CPU_BUSY | F_CURSOR_ROWS | F_DATEFIRST | F_DBTS | F_ERROR | F_FETCH_STATUS
                   | F_IDENTITY | F_IDLE | F_IO_BUSY | F_LANGID | F_LANGUAGE | F_LOCK_TIMEOUT | F_MAX_CONNECTIONS
                   | F_MAX_PRECISION | F_NESTLEVEL | F_OPTIONS | F_PACK_RECEIVED | F_PACK_SENT | F_PACKET_ERRORS
                   | F_PROCID | F_REMSERVER | F_ROWCOUNT | F_SERVERNAME | F_SERVICENAME | F_SPID | F_TEXTSIZE
                   | F_TIMETICKS | F_TOTAL_ERRORS | F_TOTAL_READ | F_TOTAL_WRITE | F_TRANCOUNT | F_VERSION ;

KeywordFunctionName = `Left` | `Right` ;
GroupConcatFunction = phrase: GROUP_CONCAT "(" [ DISTINCT ] Expression { "," Expression } [ OrderByClause ]
                      [ SEPARATOR StringLiteral ] ")" ;
IntervalUnit        = MICROSECOND | SECOND | MINUTE | HOUR | DAY | WEEK | MONTH | QUARTER | YEAR | SECOND_MICROSECOND
                    | MINUTE_MICROSECOND | MINUTE_SECOND | HOUR_MICROSECOND | HOUR_SECOND | HOUR_MINUTE
                    | DAY_MICROSECOND | DAY_SECOND | DAY_MINUTE | DAY_HOUR | YEAR_MONTH ;

CastTarget = userType: QualifiedName | standardType:
             ( ( BOOL | BOOLEAN | DATE | 'DateTime' | TIME | 'TinyBLOb' | 'TinyText' | 'MediumBLOb' | 'MediumText'
               | 'LongBLOb' | 'LongText' | GEOMETRY | POINT | 'LineString' | POLYGON | 'MultiGeometry' | 'MultiPoint'
               | 'MultiLineString' | 'MultiPolygon' )
             | ( BIT | 'TinyInt' | 'SmallInt' | 'MediumInt' | INT | INTEGER | 'BigInt' | 'TimeStamp' | YEAR | 'NChar'
               | 'NVarChar' | 'VarChar' | [ NATIONAL ] ( CHAR | CHARACTER ) [ VARYING ] | BINARY | 'VarBinary' | 'BLOb'
               | TEXT ) [ ~Length ]
             | ( FLOAT | DOUBLE [ PRECISION ] | DECIMAL | DEC | NUMERIC | FIXED ) [ ~PrecisionAndScale ]
             | ( ENUM | SET ) "(" StringLiteral { "," ~StringLiteral } ")" ) ;

// Names

Identifier      = PlainIdentifier | BackquotedIdentifier | QuotedIdentifier | NameKeyword ;
ObjectName      = [ ( Identifier | empty ) "." ] Identifier ;
ColumnReference = [ [ ( Identifier | empty ) "." ] Identifier "." ] Identifier ;

NameKeyword = CAST | AVG | GROUP_CONCAT | MIN | MAX | SUM | BIT_AND | BIT_OR | BIT_XOR | STD | STDDEV | STDDEV_POP
            | STDDEV_SAMP | VAR_POP | VAR_SAMP | VARIANCE | COUNT | ACTION | BIT | DATE | ENUM | NO | TEXT | TIME
            | TIMESTAMP | KEY | REPLACE | DIV | MOD | YEAR | QUARTER | MONTH | WEEK | DAY | HOUR | MINUTE | SECOND
            | MICROSECOND | TRUE | FALSE ;

)grammar";

}  // namespace mysql
