/*
 * Defines how the SQL of MS Access is scanned, parsed and turned into nodes. The three keyword
 * lists are the common source: joined, they tell the scanner which words are keywords, and two of
 * them also become grammar rules that let keywords back in as names. Syntax puts the scanner
 * tables, the grammar text and the build rules together into one object. Labels and rule names in
 * the grammar are the keys under which build rules are found, so both sides must be changed
 * together.
 */
#include "querybuilder/dialects/access/AccessGrammar.h"

#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/ast/parsing/TreeBuilder.h"
#include "querybuilder/dialects/TopInto.h"

namespace {

// The keywords are of three sorts: those that serve as any name, as the name of a column only, and as none.
constexpr const char* kNameKeywords = "AVG MAX MIN SUM COUNT STDEV STDEVP VAR VARP DATE LEFT RIGHT CHAR NCHAR";
// Through the rule ColumnKeyword these words can end a column reference but stand nowhere else as
// a name: t.Level is accepted, while a table called Level needs brackets. A word moved to
// kNameKeywords becomes valid for tables too.
constexpr const char* kColumnKeywords = R"(
    ABSOLUTE ACTION ADD ADMINDB ALL ALLOCATE ALPHANUMERIC ALTER AND ANY ARE AS ASC ASSERTION AT AUTHORIZATION
    AUTOINCREMENT BAND BEGIN BETWEEN BINARY BIT BIT_LENGTH BNOT BOR BOTH BXOR BY BYTE CASCADE CASCADED CASE CAST CATALOG
    CHARACTER CHARACTER_LENGTH CHAR_LENGTH CHECK CLOSE COALESCE COLLATE COLLATION COLUMN COMMIT COMP COMPRESSION CONNECT
    CONNECTION CONSTRAINT CONSTRAINTS CONTAINER CONTINUE CONVERT CORRESPONDING COUNTER CREATE CREATEDB CROSS CURRENCY
    CURRENT CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DATETIME DAY DEALLOCATE DEC DECIMAL
    DECLARE DEFAULT DEFERRABLE DEFERRED DELETE DESC DESCRIBE DESCRIPTOR DIAGNOSTICS DISALLOW DISCONNECT DISTINCT DOMAIN
    DOUBLE DROP ELSE END END-EXEC ESCAPE EXCEPT EXCEPTION EXCLUSIVECONNECT EXEC EXECUTE EXISTS EXTERNAL EXTRACT FALSE
    FETCH FIRST FLOAT FLOAT4 FLOAT8 FOR FOREIGN FOUND FROM FULL GENERAL GET GLOBAL GO GOTO GRANT GROUP GUID HAVING HOUR
    IDENTITY IEEEDOUBLE IEEESINGLE IGNORE IMAGE IMMEDIATE INDICATOR INHERITABLE INITIALLY INNER INPUT INSENSITIVE INSERT
    INT INTEGER INTEGER1 INTEGER2 INTEGER4 INTERSECT INTERVAL INTO IS ISOLATION JOIN KEY LANGUAGE LAST LEADING LEVEL
    LIKE LOCAL LOGICAL LOGICAL1 LONG LONGBINARY LONGCHAR LONGTEXT LOWER MATCH MEMO MINUTE MODULE MONEY MONTH NAMES
    NATIONAL NATURAL NEXT NO NOT NOTE NULL NULLIF NUMBER NUMERIC OBJECT OCTET_LENGTH OPEN OPTION OUTER OUTPUT OVERLAPS
    OWNERACCESS PAD PARAMETERS PARTIAL PASSWORD PERCENT PIVOT POSITION PRECISION PREPARE PRESERVE PRIMARY PRIOR
    PRIVILEGES PROC PROCEDURE PUBLIC READ REAL REFERENCES RELATIVE RESTRICT REVOKE ROLLBACK ROWS SCHEMA SCROLL SECOND
    SECTION SELECT SELECTSCHEMA SELECTSECURITY SESSION SESSION_USER SET SHORT SINGLE SIZE SMALLINT SOME SPACE SQL
    SQLCODE SQLERROR SQLSTATE STRING SUBSTRING SYSTEM_USER TABLE TABLEID TEMPORARY TEXT THEN TIME TIMESTAMP
    TIMEZONE_HOUR TIMEZONE_MINUTE TO TOP TRAILING TRANSACTION TRANSFORM TRANSLATE TRANSLATION TRIM TRUE UNION UNIQUE
    UNIQUEIDENTIFIER UNKNOWN UPDATE UPDATEIDENTITY UPDATEOWNER UPDATESECURITY UPPER USAGE USER USING VALUE VALUES
    VARBINARY VARCHAR VARYING VIEW WHEN WHENEVER WHERE WITH WORK WRITE YEAR YESNO ZONE
)";
// No naming rule is made from this list, so these words can be names only in brackets.
constexpr const char* kOtherKeywords = "DISTINCTROW IN ININDEX MOD OFOLEOBJECT ON ONONLY OR ORDER ORORDER YES";

TvqScannerTables ScannerTables() {
    // The line breaks at both ends of the middle list keep the words apart; without them NCHAR and
    // ABSOLUTE would run together into one word.
    static const std::string keywords = std::string(kNameKeywords) + kColumnKeywords + kOtherKeywords;
    // Double quotes enclose a string here, just as single quotes do. Names are quoted in brackets,
    // and dates stand between number signs. The symbol .* is listed as a unit because the grammar
    // uses it so in tableColumns.
    return {.Keywords = keywords,
            .ReservedNames = kNameKeywords,
            .Symbols = "; , ( ) * .* = <> < <= > >= + - & / \\ ^ . !",
            .WordStart = {"_~"},
            .WordPart = {"_~"},
            .QuotedForms = {{"'", '\'', kString},
                            {"\"", '"', kString},
                            {"[", ']', kBracketedIdentifier},
                            {"#", '#', kDateTimeLiteral, false}},
            .Parameters = {{'?', kQuestionParameter}, {':', kColonParameter}, {'@', kAtParameter}},
            .ParameterQuotes = "[",
            .DateTimeEscapes = false,
            .BareDecimalPoint = false};
}

// The delimiter after R" is needed because the text itself contains a closing bracket followed by
// a quote, which would end a plain raw string. Operators bind more tightly the deeper their rule
// lies: OR first, then AND, comparisons, the additive signs, and last the multiplicative ones,
// where ^ and MOD share a level with * and /. In SELECT TOP 5 -a FROM t the first form of
// SelectClause reads 5 as the count and -a as the first item, instead of counting 5 - a rows.
// NameKeyword and ColumnKeyword are used here but get their text from OneOf.
constexpr const char* kGrammar = R"grammar(

// Queries

QueryExpression    = QueryTerm { setOperation: UNION [ ALL ] QueryTerm } ;
QuerySpecification = SelectClause ( <!DenyIntoClause> IntoClause | empty ) [ FromClause ] [ WHERE SearchCondition ]
                     [ GroupByClause ] [ HAVING SearchCondition ] ;
// A sign after the count begins the select list, if it can.
SelectClause       = SELECT ( empty | ALL | DISTINCT | DISTINCTROW )
                     ( ( top: TOP Primary ) <next "+" "-"> SelectList
                     | [ top: TOP Expression ( empty | PERCENT ) ] SelectList ) ;
SelectItem         = allColumns: "*" | tableColumns: ObjectName ".*" | item: Expression [ alias: AS ColumnAlias ] ;
IntoClause         = INTO QualifiedName ;

FromSource = "(" ( FromList ")" | derivedTable: <from4> SubQuery ")" TableAlias )
           | tableFunction: ObjectName "(" ArgumentList ")" [ TableAlias ]
           | table: ObjectName [ TableAlias ] ;

// Expressions, of which conditions are one kind

SearchCondition    = Expression ;
Expression         = AndCondition { or: OR AndCondition } ;
Predicate          = <!RequireLeftOperand> PredicateTail | AdditiveExpression [ PredicateTail ] ;
PredicateTail      = binary: ComparisonOperator RightOperand
                   | is: IS [ NOT ] NULL
                   | like: [ NOT ] LIKE AdditiveExpression [ ESCAPE AdditiveExpression ]
                   | between: [ NOT ] BETWEEN AdditiveExpression AND AdditiveExpression
                   | InTail ;
// A predicate too. Nesting is limited by rule, so under the same name a compared sub-query would count twice.
RightOperand       = <!RequireLeftOperand> PredicateTail | AdditiveExpression [ PredicateTail ] ;
ComparisonOperator = "=" | "<>" | "<" | "<=" | ">" | ">=" ;

AdditiveExpression       = MultiplicativeExpression { binary: ( "+" | "-" | "&" ) MultiplicativeExpression } ;
MultiplicativeExpression = UnaryExpression { binary: ( "*" | "/" | "\" | "^" | MOD ) UnaryExpression } ;
UnaryExpression          = prefix: ( "-" | "+" ) UnaryExpression | Primary ;

Primary = brackets: "(" Expression ")"
        | Literal
        | column: ColumnReference
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | ExistsPredicate
        | parameter: QuestionParameter
        | parameter: ColonParameter
        | parameter: AtParameter ;
Literal = IntegerNumber | RealNumber | NULL | StringLiteral | HexNumber | YES | NO | TRUE | FALSE | DateTimeLiteral ;

KeywordFunctionName = ALL | ASC | 'BNot' | DATE | DAY | DISTINCT | FIRST | HOUR | INT | LAST | LEFT | MINUTE | MONTH
                    | NOT | RIGHT | SECOND | SPACE | STRING | TIME | TRIM | YEAR ;

// Names

Identifier      = PlainIdentifier | BracketedIdentifier | NameKeyword ;
QualifiedName   = { Identifier ( "." | "!" ) } Identifier ;
ColumnReference = [ [ [ [ Identifier ( "." | "!" ) ] Identifier ( "." | "!" ) ] Identifier ( "." | "!" ) ]
                  Identifier ( "." | "!" ) ] ColumnName ;
ColumnName      = Identifier | ColumnKeyword ;

)grammar";

// A rule with one form for each of the keywords.
std::string OneOf(const std::string& rule, const char* keywords) {
    // The list is first brought to single spaces, because each space turns into a separator and a
    // line break or double space would spoil the rule. From "AVG MAX" and the name NameKeyword
    // comes: NameKeyword = 'AVG' | 'MAX' ; and the line break at the end lets the next rule
    // follow.
    return rule + " = '" + QByteArray(keywords).simplified().replace(" ", "' | '").toStdString() + "' ;\n";
}

void AddBuildRules(TvqBuildRules& rules) {
    rules.SetOperatorsAsWritten = true;
    // Binds the label top and the rule IntoClause, both of which the grammar above uses.
    AddTopIntoRules(rules);
    // Unlike a reserved word, a name with an underscore gets its brackets even where it was written without them.
    rules["Identifier"].Node = [common = rules["Identifier"].Node](TvqTreeBuilder& builder,
                                                                   const TvqParseNode& node) -> TastNodePtr {
        // Here common is the rule that stood under this name before. It was copied into the lambda
        // before the assignment replaced it, so calling it does not lead back here.
        const TvqToken& token = *node.FirstToken().Token;
        // A name already in brackets, or one without an underscore, needs no special care. The
        // provider's IsSafeUnquotedIdentifier draws the same line at the underscore, so change
        // both together.
        if (token.IsQuotedName() || !token.Text.contains('_'))
            return common(builder, node);
        return builder.New<TastTokenIdentifier>(token.Text, false);
    };
    // This must come after the change to Identifier, since it copies the rule as it is now. Column
    // keywords with an underscore, such as BIT_LENGTH, are thereby treated like other names.
    rules["ColumnKeyword"] = rules["Identifier"];
}

}  // namespace

const TvqSyntax& msaccess::Syntax() {
    // Built at the first call and then shared by all providers of this dialect, whatever their
    // server version. What differs between versions therefore has to be decided by a gate in the
    // grammar, as from4 does for derived tables, and not by changing this object.
    static const TvqSyntax syntax(
        ScannerTables(), kGrammar + OneOf("NameKeyword", kNameKeywords) + OneOf("ColumnKeyword", kColumnKeywords),
        AddBuildRules);
    return syntax;
}
