#include "querybuilder/ast/parsing/CommonGrammar.h"

// A dialect must add Primary, Literal and NameKeyword, and KeywordFunctionName if it keeps FunctionCall.
constexpr std::string_view kCommonGrammar = R"grammar(

// Queries

SelectStatement    = QueryExpression [ OrderByClause ] [ ";" ] ;
SubQuery           = QueryExpression [ OrderByClause ] ;
WithClause         = WITH WithItem { "," WithItem } ;
WithItem           = Identifier [ "(" ColumnAliasList ")" ] AS "(" SubQuery ")" ;
QueryExpression    = QueryTerm { setOperation: ( UNION | EXCEPT | INTERSECT ) [ ALL ] QueryTerm } ;
QueryTerm          = QuerySpecification | "(" QueryExpression ")" ;
QuerySpecification = SelectClause [ FromClause ] [ WHERE SearchCondition ] [ GroupByClause ]
                     [ HAVING SearchCondition ] ;
SelectClause       = SELECT ( empty | ALL | DISTINCT ) SelectList ;
SelectList         = [ SelectItem { "," SelectItem } ] ;
SelectItem         = allColumns: "*"
                   | tableColumns: ObjectName ".*"
                   | item: Expression [ alias: [ AS ] ColumnAlias ] ;
ColumnAlias        = Identifier | StringLiteral ;
ColumnAliasList    = ColumnAlias { "," ColumnAlias } ;
GroupByClause      = GROUP BY Expression { "," Expression } ;
OrderByClause      = ORDER BY OrderByItem { "," OrderByItem } ;
OrderByItem        = Expression [ ASC | DESC ] ;

// Sources

FromClause = FROM [ FromList ] ;
FromList   = FromSource { JoinPart } ;
FromSource = "(" ( FromList ")" | derivedTable: SubQuery ")" TableAlias )
           | tableFunction: ObjectName "(" ArgumentList ")" [ TableAlias ]
           | table: ObjectName [ TableAlias ] ;
JoinPart   = "," FromSource
           | CROSS JOIN FromSource
           | ( ( INNER | ( LEFT | RIGHT | FULL ) [ OUTER ] ) | empty ) JOIN FromSource [ JoinPart { JoinPart } ]
             ON SearchCondition ;
TableAlias = [ AS ] Identifier ;

// Conditions

SearchCondition    = AndCondition { or: OR AndCondition } ;
AndCondition       = NotCondition { and: AND NotCondition } ;
NotCondition       = not: <!second LIKE BETWEEN IN> NOT NotCondition | Predicate ;
Predicate          = brackets: "(" SearchCondition ")"
                   | ( <!RequireLeftOperand> empty | Expression ) PredicateTail
                   | ExistsPredicate ;
PredicateTail      = BooleanCriterion | Comparison | is: IS [ NOT ] NULL | LikeTail | BetweenTail | InTail ;
BooleanCriterion   = binary: <!RequireLeftOperand> "=" ( constant: TRUE | constant: FALSE ) ;
Comparison         = binary: ComparisonOperator ( Expression | QuantifiedSubQuery ) ;
ComparisonOperator = "=" | "<>" | "!=" | "<=" | "!>" | "<" | ">=" | "!<" | ">" ;
QuantifiedSubQuery = ( ALL | SOME | ANY ) "(" SubQuery ")" ;
LikeTail           = like: [ NOT ] LIKE Expression [ ESCAPE Expression ] ;
BetweenTail        = between: [ NOT ] BETWEEN Expression AND Expression ;
InTail             = in: [ NOT ] IN "(" ( SubQuery | ExpressionList ) ")" ;
ExistsPredicate    = exists: EXISTS "(" SubQuery ")" ;

// Expressions

Expression               = AdditiveExpression ;
AdditiveExpression       = MultiplicativeExpression { binary: ( "+" | "-" | "||" ) MultiplicativeExpression } ;
MultiplicativeExpression = UnaryExpression { binary: ( "*" | "/" | "%" ) UnaryExpression } ;
UnaryExpression          = prefix: ( "-" | "+" | "~" ) UnaryExpression | Primary ;
ExpressionList           = Expression { "," Expression } ;
ArgumentList             = [ Expression { "," Expression } ] ;
StringLiteral            = String ;

FunctionCall        = ( KeywordFunctionName | QualifiedName ) "(" ( "*" | [ ALL | DISTINCT ] ArgumentList ) ")" ;
CaseExpression      = CASE ( Expression SimpleWhen { SimpleWhen } | SearchedWhen { SearchedWhen } )
                      [ ELSE Expression ] END ;
SimpleWhen          = when: WHEN Expression THEN Expression ;
SearchedWhen        = when: WHEN SearchCondition THEN Expression ;
CastExpression      = CAST "(" Expression AS CastTarget ")" ;
SubstringExpression = SUBSTRING "(" Expression FROM Expression [ FOR Expression ] ")" ;
ExtractExpression   = phrase: `Extract` "(" ExtractField FROM Expression ")" ;

CastTarget = userType: QualifiedName | standardType:
             ( ( INT | INTEGER | 'SmallInt' | REAL | DOUBLE PRECISION | DATE )
             | ( [ NATIONAL ] ( CHAR | CHARACTER ) [ VARYING ] | 'VarChar' | 'NChar' [ VARYING ] | BIT [ VARYING ]
               | FLOAT ) [ ~Length ]
             | ( DECIMAL | DEC | NUMERIC ) [ ~PrecisionAndScale ]
             | ( TIME | 'TimeStamp' ) [ ~Length ] [ WITH TIME ZONE ]
             | INTERVAL IntervalQualifier ) ;

// Dates and times

ExtractField           = PrimaryDatetimeField | TimeZoneField ;
PrimaryDatetimeField   = NonSecondDatetimeField | SECOND ;
TimeZoneField          = 'TimeZone_Hour' | 'TimeZone_Minute' ;
NonSecondDatetimeField = YEAR | MONTH | DAY | HOUR | MINUTE ;
IntervalQualifier      = words: ( IntervalLeadingField TO IntervalTrailingField | IntervalSingleField ) ;
IntervalLeadingField   = words: NonSecondDatetimeField [ ~Length ] ;
IntervalTrailingField  = words: ( NonSecondDatetimeField | SECOND [ ~Length ] ) ;
IntervalSingleField    = words: ( NonSecondDatetimeField [ ~Length ] | SECOND [ ~PrecisionAndScale ] ) ;
Length                 = words: "(" IntegerNumber ")" ;
PrecisionAndScale      = words: "(" IntegerNumber [ "," ~IntegerNumber ] ")" ;

// Names

Identifier      = PlainIdentifier | QuotedIdentifier | NameKeyword ;
QualifiedName   = { Identifier "." } Identifier ;
ObjectName      = [ [ [ Identifier "." ] Identifier "." ] Identifier "." ] Identifier ;
ColumnReference = [ [ [ [ Identifier "." ] Identifier "." ] Identifier "." ] Identifier "." ] Identifier ;

)grammar";
