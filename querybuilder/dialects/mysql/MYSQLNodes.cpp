/*
 * Writes the MySQL clauses of a SELECT, a GROUP BY list and a string back as SQL. An extender
 * receives the node it belongs to, lets that node write its own parts, and puts the MySQL text
 * before, between or after them.
 */
#include "querybuilder/dialects/mysql/MYSQLNodes.h"

#include "querybuilder/ast/nodes/Statements.h"

void TMYSQLSelectIntoOutfile::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Into Outfile").Space().Indented(out.Format.IndentInPart, [&] {
        // FieldsOptionallyEnclosed only changes the wording before FieldsEnclosedBy; set alone, it
        // does not bring up the Fields keyword.
        out.Node(FileName)
            .KeywordIf(FieldsTerminatedBy || FieldsEnclosedBy || FieldsEscapedBy, "Fields")
            .Spaced("Terminated By", FieldsTerminatedBy)
            .Spaced(FieldsOptionallyEnclosed ? "Optionally Enclosed By" : "Enclosed By", FieldsEnclosedBy)
            .Spaced("Escaped By", FieldsEscapedBy)
            .KeywordIf(LinesStartingBy || LinesTerminatedBy, "Lines")
            .Spaced("Starting By", LinesStartingBy)
            .Spaced("Terminated By", LinesTerminatedBy);
    });
}

void TMYSQLSelectIntoDumpFile::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Into Dumpfile").Space().Indented(out.Format.IndentInPart, [&] { out.Node(FileName); });
}

void TMYSQLSubQuerySelectExpressionExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    const auto& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    select.BuildSelectPart(out, {}, [&] { BuildOptions(out); });
    // The grammar takes INTO as the end of the select clause, so it has to precede FROM.
    if (IntoClause)
        out.PartBreak().Node(IntoClause);
    select.BuildFromPart(out);
    select.BuildWherePart(out);
    select.BuildGroupByPart(out);
    select.BuildHavingPart(out);
    select.BuildOrderByPart(out);
    // QuerySpecification fixes this order: LIMIT after ORDER BY, then PROCEDURE, then the lock.
    // Written otherwise, the text could not be parsed again.
    out.Node(Limit);
    BuildProcedurePart(out);
    BuildLockPart(out);
}

void TMYSQLSubQuerySelectExpressionExtender::BuildOptions(TSQLWriter out) const {
    for (int bit = 0; bit < std::ssize(kMYSQLSelectOptionWords); ++bit) {
        // The bit number is also the index of the word: msoBigResult is 1 << 3, so bit 3 writes
        // SQL_Big_Result.
        if (SelectOptions.testFlag(static_cast<TMYSQLSelectOption>(1 << bit)))
            out.Space().Keyword(kMYSQLSelectOptionWords[bit]);
    }
}

void TMYSQLSubQuerySelectExpressionExtender::BuildProcedurePart(TSQLWriter out) const {
    if (Procedure)
        out.PartBreak().Keyword("Procedure").Space().Indented(out.Format.IndentInPart, [&] { out.Node(Procedure); });
}

void TMYSQLSubQuerySelectExpressionExtender::BuildLockPart(TSQLWriter out) const {
    if (LockMode == TMYSQLLockMode::mlmNone)
        return;
    out.PartBreak().Indented(out.Format.IndentInPart, [&] {
        out.Keyword(LockMode == TMYSQLLockMode::mlmForUpdate ? "For Update" : "Lock In Share Mode");
    });
}

void TMYSQLGroupByListExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    node.DoBuildSQL(out);
    out.KeywordIf(WithRollup, "With Rollup");
}

void TMYSQLastTokenStringExtender::BuildSQL(const TastNode& node, TSQLWriter out) const {
    // Quotes, which a builder may put around every name, would turn the N of N'abc' into a column.
    if (Charset && !Charset->CaseSensitive)
        out.Text(Charset->Text);
    else
        out.Node(Charset);
    node.DoBuildSQL(out);
    out.Spaced("Collate", Collation);
}
