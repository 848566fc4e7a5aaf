/*
 * Sets up the Firebird dialect on top of the InterBase provider. The chosen server version is
 * turned into a code for the parser, which decides which tagged grammar alternatives apply. The
 * syntax itself is shared and does not vary with the version.
 */
#include "querybuilder/dialects/firebird/FirebirdSynProvider.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/dialects/firebird/FirebirdGrammar.h"
#include "querybuilder/dialects/firebird/FirebirdNodes.h"
#include "querybuilder/dialects/interbase/IBGrammar.h"

namespace {

constexpr const char* kBuiltinFunctions = R"(
    Abs ACos ASCII_Char ASCII_Val ASin ATan ATan2 Bin_And Bin_Or Bin_Shl Bin_Shr Bin_Xor Bit_Length Ceil Ceiling
    Char_Length Cos CosH Cot DateAdd DateDiff Decode Exp Floor Gen_UUID Hash Left Ln Log Log10 Lower LPad MaxValue
    MinValue Mod Octet_Length Overlay Pi Position Power Rand Replace Reverse Right Round RPad Sign Sin SinH SqRt Tan
    TanH Trim Trunc
)";

}  // namespace

// The base constructor takes the extender classes, so Firebird's are used in place of InterBase's.
TvqFirebirdSyntaxProvider::TvqFirebirdSyntaxProvider()
    : TvqIBSyntaxProvider(TFirebirdSQLSelectStatementExtender::Class,
                          TFirebirdSQLSubQuerySelectExpressionExtender::Class) {}

void TvqFirebirdSyntaxProvider::Assign(const TvqBaseSyntaxProvider& source) {
    TvqIBSyntaxProvider::Assign(source);
    // A source of another dialect has no Firebird version to copy, so the current one is kept.
    if (const auto* firebird = dynamic_cast<const TvqFirebirdSyntaxProvider*>(&source))
        SetServerVersion(firebird->serverVersion_);
}

const TvqSyntax& TvqFirebirdSyntaxProvider::GetSyntax() const {
    // InterBase's grammar goes before Firebird's, which builds on its rules.
    static const TvqSyntax syntax(firebird::ScannerTables(), interbase::kGrammar, firebird::kGrammar,
                                  firebird::AddBuildRules);
    return syntax;
}

// The code is ten times the version's number.
void TvqFirebirdSyntaxProvider::ConfigureParser(TvqParserOptions& options) const {
    // Relies on the enumerators running from 0 in steps of half a version: svFirebird1_5 is 1 and
    // gives 15, svFirebird2_5 is 3 and gives 25.
    options.ServerVersionCode = 10 + 5 * static_cast<int>(serverVersion_);
}

// A name that the scanner reserves, such as Left or Trim, can be called only in quotes, which its respelling would
// drop.
QStringList TvqFirebirdSyntaxProvider::GetBuiltinFunctionNames() const {
    // The list spans several lines; simplified() turns line breaks and runs of spaces into single
    // spaces, so the split yields no empty names.
    QStringList names = QString(kBuiltinFunctions).simplified().split(' ');
    // Lower and Bit_Length, for instance, are among Firebird's further keywords and so are left
    // out.
    names.removeIf([this](const QString& name) { return GetSyntax().Scanner.FindKind(name).has_value(); });
    return names;
}

QString TvqFirebirdSyntaxProvider::GetFieldsQuery(const QString& fields, const QString& objectText) const {
    // The condition is false for every row, so the result describes the columns without returning
    // data. With no fields and the object EMP this is "select first 1 * from EMP a where 0<>0".
    return Format("select first 1 %s from %s a where 0<>0", fields.isEmpty() ? "*" : fields, objectText);
}
