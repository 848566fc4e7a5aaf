#include "tests/querybuilder/dialects/support/DialectTest.h"

#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/dialects/Dialects.h"

TDialectBench::TDialectBench(const QString& dialect) : SyntaxProvider(CreateDialect(dialect)) {
    Context.SetSyntaxProvider(SyntaxProvider.get());
}

QString TDialectBench::Echo(const QString& statement) {
    try {
        const auto copy = CloneNode(Context.ParseSelectStatement(statement));
        return copy->GetSQL();
    } catch (const EvqSQLError& error) {
        return "error at " + error.TokenText;
    }
}

QString TDialectBench::EchoCriterion(const QString& criterion, bool operandIsCondition) {
    const auto copy = CloneNode(Context.ParseCondition(criterion, false, operandIsCondition));
    return copy ? copy->GetSQL().trimmed() : "error";
}

void TDialectBench::ExpectEchoes(std::initializer_list<TEchoCase> cases) {
    for (const TEchoCase& each : cases)
        EXPECT_EQ(Echo(each.Text), QString(each.Expected)) << each.Text;
}

void TDialectBench::ExpectItems(std::initializer_list<TEchoCase> cases) {
    for (const TEchoCase& each : cases)
        EXPECT_EQ(Echo(QString("select ") + each.Text).remove("Select "), QString(each.Expected));
}
