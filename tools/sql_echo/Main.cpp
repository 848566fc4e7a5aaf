// Reads NUL-terminated UTF-8 statements, and answers each with "ok SQL" or "error MESSAGE", NUL-terminated.

#include <iostream>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/dialects/Dialects.h"

namespace {

QString Answer(TvqBaseSQLContext& context, const QString& statement) {
    try {
        return "ok " + context.ParseSelectStatement(statement)->GetSQL();
    } catch (const std::exception& error) {
        return "error " + MessageOf(error);
    }
}

void Echo(const QString& dialect) {
    const std::unique_ptr<TvqBaseSyntaxProvider> provider = CreateDialect(dialect);
    TvqBaseSQLContext context;
    context.SetSyntaxProvider(provider.get());
    for (std::string statement; std::getline(std::cin, statement, '\0');)
        std::cout << Answer(context, FromUtf8(statement)).toStdString() << '\0';
    if (!std::cout.flush())
        throw Exception("The answers could not be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: sql_echo DIALECT\n";
        return 2;
    }
    try {
        std::ios::sync_with_stdio(false);
        Echo(argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
