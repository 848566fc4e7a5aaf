/*
 * Supplies the word lists, symbols and quoted forms from which the scanner for PostgreSQL text
 * works, with a function for the tokens that such tables can't describe. ScanSpecial looks at the
 * first character of the remaining text and hands it to the helper for dollar strings, digit
 * strings or operators. A helper returns the length and class of one lexeme; an empty result means
 * that it claims nothing at this place.
 */
#include "querybuilder/dialects/postgresql/PGSQLGrammar.h"

namespace {

// The $ in this list is the word of one character that DollarString returns for the sign of $1.
constexpr std::string_view kKeywords = R"(
    $ ADA ALL AND ANY AS ASC AVG BETWEEN BIGINT BIGSERIAL BINARY BIT BIT_LENGTH BOOL BOOLEAN BOX BY BYTEA C CASE
    CAST CATALOG_NAME CHAR CHARACTER CHARACTER_LENGTH CHARACTER_SET_CATALOG CHARACTER_SET_NAME CHARACTER_SET_SCHEMA
    CHAR_LENGTH CIDR CIRCLE CLASS_ORIGIN COBOL COLLATION_CATALOG COLLATION_NAME COLLATION_SCHEMA COLUMN_NAME
    COMMAND_FUNCTION COMMITTED CONDITION_NUMBER CONNECTION_NAME CONSTRAINT_CATALOG CONSTRAINT_NAME CONSTRAINT_SCHEMA
    COUNT CROSS CURSOR_NAME DATA DATE DATETIME_INTERVAL_CODE DATETIME_INTERVAL_PRECISION DAY DECIMAL DESC DISTINCT
    DOUBLE DYNAMIC_FUNCTION ELSE END ESCAPE EXCEPT EXISTS EXTRACT FALSE FIRST FLOAT FLOAT4 FLOAT8 FORTRAN FROM FULL
    GROUP HAVING HOUR ILIKE IN INET INNER INT INT2 INT4 INT8 INTEGER INTERSECT INTERVAL INTO IS ISNULL JOIN LAST
    LEFT LENGTH LIKE LIMIT LINE LSEG MACADDR MAX MESSAGE_LENGTH MESSAGE_OCTET_LENGTH MESSAGE_TEXT MIN MINUTE MONEY
    MONTH MORE MUMPS NAME NCHAR NOT NOTNULL NULL NULLABLE NULLS NUMBER NUMERIC NVARCHAR OCTET_LENGTH OFFSET ON
    OPERATOR OR ORDER OUTER OVERLAPS PASCAL PATH PLI POINT POLYGON PRECISION REAL REPEATABLE RETURNED_LENGTH
    RETURNED_OCTET_LENGTH RETURNED_SQLSTATE RIGHT ROW_COUNT SCALE SCHEMA_NAME SECOND SELECT SERIAL SERIAL4 SERIAL8
    SERIALIZABLE SERVER_NAME SIMILAR SMALLINT SOME SUBCLASS_ORIGIN SUM TABLE TABLE_NAME TEMP TEMPORARY TEXT THEN
    TIME TIMESTAMP TIMESTAMPTZ TIMETZ TIMEZONE_HOUR TIMEZONE_MINUTE TO TRUE TYPE UNCOMMITTED UNION UNKNOWN UNNAMED
    VARBINARY VARBIT VARCHAR VARYING WHEN WHERE WITH WITHOUT YEAR ZONE
)";

// With the words that look like functions but are none once they stand in quotes.
constexpr std::string_view kReservedNames = R"(
    ANALYSE ANALYZE ARRAY ASYMMETRIC AUTHORIZATION BOTH CHECK COALESCE COLLATE COLLATION COLUMN CONCURRENTLY CONSTRAINT
    CREATE CURRENT_CATALOG CURRENT_DATE CURRENT_ROLE CURRENT_SCHEMA CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER DEFAULT
    DEFERRABLE DO FETCH FOR FOREIGN FREEZE GRANT GREATEST GROUPING INITIALLY LATERAL LEADING LEAST LOCALTIME
    LOCALTIMESTAMP NATURAL NULLIF ONLY PLACING PRIMARY REFERENCES RETURNING ROW SESSION_USER SYMMETRIC SYSTEM_USER
    TABLESAMPLE TRAILING TRIM UNIQUE USER USING VARIADIC VERBOSE WINDOW
)";

// The order matters: the next constant cuts off the first seven, + - * / < > =, by count. A
// character inserted among them would push one of these out of the standard set and change where
// operators end.
constexpr QStringView kOperatorCharacters = u"+-*/<>=~!@#%^&|?";
constexpr QStringView kStandardOperatorCharacters = kOperatorCharacters.first(7);

// Returns the index of the first character outside the set, the size of the text if there is none,
// or the index it was given if nothing matches.
qsizetype SkipAll(QStringView text, qsizetype index, QStringView characters) {
    while (index < text.size() && characters.contains(text[index]))
        ++index;
    return index;
}

// As on the server, a comment ends an operator, and one of standard characters leaves the signs at its end to the
// operand: a=-1.
TvqLexeme Operator(QStringView rest) {
    const auto beginsComment = [&](qsizetype index) {
        return rest.sliced(index).startsWith(u"--") || rest.sliced(index).startsWith(u"/*");
    };
    // ScanSpecial has already found an operator character at index 0, so the loop begins with the
    // second.
    qsizetype length = 1;
    while (length < rest.size() && kOperatorCharacters.contains(rest[length]) && !beginsComment(length))
        ++length;
    // For "=-1" the run is "=-", all standard, so the minus is given back and the length is 1. For
    // "@-" the skip stops at index 0, the lengths differ and both characters stay. The test for
    // length > 1 keeps a lone sign from shrinking to nothing.
    if (SkipAll(rest.first(length), 0, kStandardOperatorCharacters) == length) {
        while (length > 1 && (rest[length - 1] == u'+' || rest[length - 1] == u'-'))
            --length;
    }
    return {length, kOperator};
}

// $tag$text$tag$. No tag begins with a digit: that is a parameter, and its sign a token of its own, never a name.
std::optional<TvqLexeme> DollarString(QStringView rest) {
    if (rest.size() > 1 && rest[1].isDigit())
        return TvqLexeme{1, kPlainIdentifier};
    const qsizetype tagEnd = rest.indexOf(u'$', 1);
    if (tagEnd < 0)
        return std::nullopt;
    const QStringView delimiter = rest.first(tagEnd + 1);
    // The search starts behind the opening delimiter so that it can't find itself. In $a$x$a$ the
    // delimiter has 3 characters, the closing one is at 4, and the lexeme is 7 long.
    const qsizetype closing = rest.indexOf(delimiter, delimiter.size());
    return closing < 0 ? std::nullopt : std::optional(TvqLexeme{closing + delimiter.size(), kString});
}

TvqLexeme DigitString(QStringView rest, qsizetype start, QStringView digits, TvqTokenClass kind) {
    // The start lies behind the prefix and its quote. b'01' stops at index 4 on the closing quote
    // and gives 5 characters; b'012' stops at the 2 and gives an invalid token of 4.
    const qsizetype end = SkipAll(rest, start, digits);
    return rest.sliced(end).startsWith(u'\'') ? TvqLexeme{end + 1, kind} : TvqLexeme{end, kInvalidToken};
}

std::optional<TvqLexeme> ScanSpecial(QStringView rest) {
    const auto begins = [&](QStringView text) { return rest.startsWith(text, Qt::CaseInsensitive); };
    // The text must not be empty, as its first character is read without a test. Lowering it lets
    // B'01' and b'01' take the same case.
    switch (rest[0].toLower().unicode()) {
    case u'$': return DollarString(rest);
    case u'`': return begins(u"```") ? TvqLexeme{3, kString} : TvqLexeme{1, kInvalidToken};
    case u'b':
        if (begins(u"b'"))
            return DigitString(rest, 2, u"01", kBitString);
        return std::nullopt;
    case u'0':
        if (begins(u"0x'"))
            return DigitString(rest, 3, u"0123456789abcdefABCDEF", kHexString);
        return std::nullopt;
    case u'u':
        // With a quote behind it, u&' is left to the quoted forms in ScannerTables.
        if (begins(u"u&") && !begins(u"u&'"))
            return TvqLexeme{2, kInvalidToken};
        return std::nullopt;
    default: return kOperatorCharacters.contains(rest[0]) ? std::optional(Operator(rest)) : std::nullopt;
    }
}

}  // namespace

TvqScannerTables pgsql::ScannerTables() {
    return {.Keywords = kKeywords,
            .ReservedNames = kReservedNames,
            .Symbols = "= > < * + - / % ^ ? ; , ( ) [ ] . .* : ::",
            .WordStart = {"_$"},
            .WordPart = {"_$"},
            .QuotedForms = {{"\"", '"', kQuotedIdentifier},
                            {"'", '\'', kString},
                            {.Opening = "e'", .Closing = '\'', .Class = kEscapeString, .Backslashes = true},
                            {"u&'", '\'', kUnicodeString}},
            .DateTimeEscapes = false,
            .NestedComments = true,
            .ScanSpecial = ScanSpecial};
}
