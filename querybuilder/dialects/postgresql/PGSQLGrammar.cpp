/*
 * Holds the PostgreSQL grammar as one text constant. Conditions and arithmetic form a single chain
 * of rules from Expression down to Primary, in which each rule takes its operands from a lower
 * one, so a lower rule binds tighter. In a + b * c = d the product is formed first, then the sum,
 * then the comparison. Labels such as typeCast: or userBinary: mark the forms for which build
 * rules are registered by name. Moving a rule within the chain changes how queries are grouped,
 * even when the same texts are still accepted.
 */
#include "querybuilder/dialects/postgresql/PGSQLGrammar.h"

namespace pgsql {

// The delimiter after R is needed because the text contains a bracket followed by a quote, which
// would end a plain raw string. Equality refers to itself on its right side, so a = b = c means a
// = (b = c), while the repeated power form groups 2 ^ 3 ^ 2 from the left. The bounds of BETWEEN
// are OperatorExpression, which has no logical AND, so the AND between them is not mistaken for
// one. A cast sits below the sign, so -x::int negates the cast value. Empty alternatives in
// ObjectName admit skipped qualifiers, as in a..t.
constexpr std::string_view kGrammar = R"grammar(

// Queries

SelectStatement    = QueryExpression [ OrderByClause ] [ LimitClause ] [ OffsetClause ] [ ";" ] ;
SubQuery           = QueryExpression [ OrderByClause ] [ LimitClause ] [ OffsetClause ] ;
QuerySpecification = SelectClause ( <!DenyIntoClause> IntoClause | empty ) [ FromClause ] [ WHERE Expression ]
                     [ GroupByClause ] [ HAVING Expression ] ;
SelectItem         = allColumns: "*" | tableColumns: ObjectName ".*" | item: Expression [ alias: AS ColumnAlias ] ;
ColumnAlias        = Identifier ;
IntoClause         = INTO [ TEMPORARY | TEMP ] [ TABLE ] QualifiedName ;
OrderByItem        = Expression [ ASC | DESC ] [ NULLS ( FIRST | LAST ) ] ;
LimitClause        = LIMIT IntegerNumber ;
OffsetClause       = OFFSET IntegerNumber ;

// Conditions, which are values like any other. At each level a criterion may begin with the level's operator, but no
// operand may be missing altogether.

Expression           = SearchCondition ;
NotCondition         = not: <!second LIKE BETWEEN IN> NOT NotCondition | EqualityComparison ;
EqualityComparison   = <!RequireLeftOperand> EqualityTail | <!next "="> RelationalComparison [ EqualityTail ] ;
RelationalComparison = <!RequireLeftOperand> RelationalTail | <!next ">" "<"> Predicate [ RelationalTail ] ;
Predicate            = BetweenPredicate | OverlapsPredicate | LikePredicate ;
BetweenPredicate     = ( <!RequireLeftOperand> BetweenTail | InPredicate ) { BetweenTail } ;
InPredicate          = ( <!RequireLeftOperand> InTail | OperatorExpression ) { InTail } ;
LikePredicate        = ( <!RequireLeftOperand> empty | OperatorExpression ) LikeTail ;
OverlapsPredicate    = "(" OperatorExpression "," OperatorExpression ")" OVERLAPS
                       "(" OperatorExpression "," OperatorExpression ")" ;
OperatorExpression   = ( <!comparison> NotNullTest | <!RequireLeftOperand> OperatorTail ) { OperatorTail }
                       { postfix: UserOperator } ;
NotNullTest          = ( notNull: <!RequireLeftOperand> NOTNULL | IsNullTest ) { notNull: NOTNULL } ;
IsNullTest           = ( isNull: <!RequireLeftOperand> ISNULL | BooleanTest ) { isNull: ISNULL } ;
BooleanTest          = ( <!RequireLeftOperand> IsTail | AdditiveExpression ) { IsTail } ;

EqualityTail   = binary: "=" ( EqualityRight | QuantifiedSubQuery ) ;
EqualityRight  = <!next "="> RelationalComparison [ EqualityTail ] ;
RelationalTail = binary: ( ">" | "<" ) ( Predicate | QuantifiedSubQuery ) ;
BetweenTail    = between: [ NOT ] BETWEEN OperatorExpression AND OperatorExpression ;
LikeTail       = like: [ NOT ] ( LIKE | 'ILike' | SIMILAR TO ) OperatorExpression [ ESCAPE OperatorExpression ] ;
OperatorTail   = userBinary: UserOperator ( NotNullTest | QuantifiedSubQuery ) ;
IsTail         = is: IS [ NOT ] ( TRUE | FALSE | NULL | UNKNOWN ) ;

QuantifiedSubQuery = ( ALL | SOME | ANY ) "(" ( Expression | SubQuery ) ")" ;
UserOperator       = Operator | OPERATOR "(" [ Identifier "." ] Operator ")" ;

// Expressions

AdditiveExpression       = MultiplicativeExpression
                           { binary: ( "+" | "-" ) ( MultiplicativeExpression | QuantifiedSubQuery ) } ;
MultiplicativeExpression = PowerExpression { binary: ( "*" | "/" | "%" ) ( PowerExpression | QuantifiedSubQuery ) } ;
PowerExpression          = UnaryExpression { binary: "^" ( UnaryExpression | QuantifiedSubQuery ) } ;
UnaryExpression          = prefix: ( "-" | "+" ) UnaryExpression | SubscriptExpression ;
SubscriptExpression      = TypeCastExpression { subscript: "[" Expression [ ":" Expression ] "]" } ;
TypeCastExpression       = Primary { typeCast: "::" CastTarget } ;

Primary = userPrefix: ( UserOperator | ( "=" | ">" | "<" | "*" | "/" | "%" | "^" | "::" | "." ) ) Expression
        | ( brackets: "(" Expression ")" ) { field: "." Identifier }
        | Literal
        | ( positionalParam: "$" IntegerNumber ) { field: "." Identifier }
        | column: ColumnReference
        | FunctionCall
        | scalarQuery: "(" SubQuery ")"
        | CaseExpression
        | CastExpression
        | ( ExtractExpression | LengthFunction )
        | ExistsPredicate
        | parameter: "?" [ IntegerNumber ]
        | parameter: ":" ( Identifier | IntegerNumber ) ;

Literal         = IntegerNumber | RealNumber | NULL | TRUE | FALSE | BitString | HexString | StringLiteral
                | IntervalLiteral ;
StringLiteral   = String | UnicodeString | EscapeString ;
IntervalLiteral = words: INTERVAL [ "+" | "-" ] StringLiteral [ IntervalQualifier ] ;

ArgumentList   = <withLeftOperand> [ Expression { "," Expression } ] ;
FunctionCall   = QualifiedName "(" ( "*" | [ ALL | DISTINCT ] ArgumentList ) ")" ;
CaseExpression = CASE [ Expression ] SimpleWhen { SimpleWhen } [ ELSE Expression ] END ;
LengthFunction = phrase: ( `Char_Length` | `Character_Length` | `Octet_Length` | `Bit_Length` ) "(" Expression ")" ;

CastTarget = userType: QualifiedName | standardType:
             ( ( 'BigInt' | INT8 | 'BigSerial' | SERIAL8 | INT | INT4 | INTEGER | BOOL | BOOLEAN | BOX | 'ByteA'
               | 'cidr' | CIRCLE | DATE | DOUBLE PRECISION | FLOAT8 | 'INet' | LINE | 'LSeg' | 'MACAddr' | MONEY | PATH
               | POINT | POLYGON | REAL | FLOAT4 | 'SmallInt' | INT2 | SERIAL | SERIAL4 | TEXT | TIME | 'TimeTZ'
               | 'TimeStamp' | 'TimeStampTZ' )
             | ( BIT [ VARYING ] | 'VarBit' | ( CHAR | CHARACTER ) [ VARYING ] | INTERVAL | FLOAT | 'NChar' | 'NVarChar'
               | 'VarChar' | BINARY | 'VarBinary' | BINARY VARYING ) [ ~Length ]
             | ( DECIMAL | NUMERIC ) [ ~PrecisionAndScale ]
             | ( TIME | 'TimeStamp' ) [ ~Length ] [ ( WITHOUT | WITH ) TIME ZONE ] ) ;

// Names

ObjectName      = [ [ [ ( Identifier | empty ) "." ] ( Identifier | empty ) "." ] ( Identifier | empty ) "." ]
                  Identifier ;
ColumnReference = [ [ [ [ ( Identifier | empty ) "." ] ( Identifier | empty ) "." ] ( Identifier | empty ) "." ]
                  Identifier "." ] Identifier ;

NameKeyword = ADA | C | CATALOG_NAME | CHARACTER_SET_CATALOG | CHARACTER_SET_NAME | CHARACTER_SET_SCHEMA
            | CLASS_ORIGIN | COBOL | COLLATION_CATALOG | COLLATION_NAME | COLLATION_SCHEMA | COLUMN_NAME
            | COMMAND_FUNCTION | COMMITTED | CONDITION_NUMBER | CONNECTION_NAME | CONSTRAINT_CATALOG
            | CONSTRAINT_NAME | CONSTRAINT_SCHEMA | CURSOR_NAME | DATA | DATETIME_INTERVAL_CODE
            | DATETIME_INTERVAL_PRECISION | DYNAMIC_FUNCTION | FORTRAN | LENGTH | MESSAGE_LENGTH
            | MESSAGE_OCTET_LENGTH | MESSAGE_TEXT | MORE | MUMPS | NAME | NULLABLE | NUMBER | PASCAL | PLI
            | REPEATABLE | RETURNED_LENGTH | RETURNED_OCTET_LENGTH | RETURNED_SQLSTATE | ROW_COUNT | SCALE
            | SCHEMA_NAME | SERIALIZABLE | SERVER_NAME | SUBCLASS_ORIGIN | TABLE_NAME | TYPE | UNCOMMITTED | UNNAMED
            | AVG | MAX | MIN | SUM | COUNT ;

)grammar";

}  // namespace pgsql
