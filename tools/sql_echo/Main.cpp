// Reads NUL-terminated UTF-8 statements, and answers each with "ok SQL" or "error MESSAGE", NUL-terminated.
// With --model a statement goes through the query builder, not only through the parser.

#include <iostream>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/dialects/Dialects.h"

namespace {

// Any std::exception from either path becomes an answer, so one bad statement does not end the run
// and each statement read gets exactly one reply.
QString Answer(TvqQueryBuilder& builder, const QString& statement, bool throughModel) {
    try {
        if (!throughModel)
            return "ok " + builder.SQLContext().ParseSelectStatement(statement)->GetSQL();
        // The builder is reused for the next statement, so each SetSQL has to replace what the
        // last one left.
        builder.SetSQL(statement);
        return "ok " + builder.GetSQL();
    } catch (const std::exception& error) {
        return "error " + MessageOf(error);
    }
}

void Echo(const QString& dialect, bool throughModel) {
    // The builder gets only a bare pointer, so the provider is declared first and is destroyed
    // after it.
    const std::unique_ptr<TvqBaseSyntaxProvider> provider = CreateDialect(dialect);
    TvqQueryBuilder builder;
    builder.AllowSleepMode = false;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(provider.get());
    // Statements may span lines, since only a NUL ends one; a last statement without a NUL is
    // still read.
    for (std::string statement; std::getline(std::cin, statement, '\0');)
        std::cout << Answer(builder, FromUtf8(statement), throughModel).toStdString() << '\0';
    // A failed write leaves the stream in a failed state, so this one check also catches errors
    // from earlier answers.
    if (!std::cout.flush())
        throw Exception("The answers could not be written");
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[2] is read only when it exists; any other third argument
    // leads to the usage text.
    const bool throughModel = argc == 3 && argv[2] == std::string_view("--model");
    if (argc != 2 && !throughModel) {
        std::cerr << "Usage: sql_echo DIALECT [--model]\n";
        return 2;
    }
    try {
        std::ios::sync_with_stdio(false);
        Echo(argv[1], throughModel);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
