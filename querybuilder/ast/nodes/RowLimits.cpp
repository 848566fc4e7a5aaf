/*
 * Writes the row limits as SQL. Limit and Offset open with a break between parts, while the Top
 * and First forms start right at their keyword.
 */
#include "querybuilder/ast/nodes/RowLimits.h"

void TSQLLimit::DoBuildSQL(TSQLWriter out) const {
    out.PartBreak().Keyword("Limit").Space().Indented(out.Format.IndentInPart, [&] { BuildNumbers(out); });
}

// With RowCount 10 and RowOffset 20 this gives "10 Offset 20", where the base class would write
// "20, 10". The Limit keyword comes from TSQLLimit::DoBuildSQL.
void TSQLLimitOffset::BuildNumbers(TSQLWriter out) const {
    out.Text(RowCount).Space().Keyword("Offset").Space().Text(RowOffset);
}

void TSQLOffset::DoBuildSQL(TSQLWriter out) const {
    out.PartBreak().Keyword("Offset").Space().Indented(out.Format.IndentInPart, [&] { out.Text(RowOffset); });
}

void TSQLSubQueryTopRows::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Top").Spaced(RowCountExpr).Spaced("Starting At", StartAt).Spaced(WithTies);
}

void TSQLSubQueryTopPercent::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Top").Spaced(RowCountExpr).Space().Keyword("Percent").Spaced(WithTies);
}

void TSQLSubQueryFirstSkipClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("First");
    // SkipCount is written only along with FirstCount.
    if (FirstCount)
        out.Spaced(FirstCount).Spaced("Skip", SkipCount);
}
