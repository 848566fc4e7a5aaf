/*
 * Writes the nodes of an Oracle MODEL clause back as SQL. Output starts at ToraSQLModelClause,
 * which writes the general options, the reference models in list order and then the main model;
 * these pass the writer on to their parts, down to the single rule. The parts have to come in the
 * order that the grammar reads them.
 */
#include "querybuilder/dialects/oracle/OracleModelNodes.h"

namespace {

// Adds its own space after the words and writes nothing for None, so callers go straight on with
// the next part. UpsertAll gets Upsert from the first statement and All from the second.
void WriteUpdateMode(TSQLWriter out, ToraUpdateMode mode) {
    if (mode != ToraUpdateMode::None) {
        out.Keyword(mode == ToraUpdateMode::Update ? "Update" : "Upsert");
        out.KeywordIf(mode == ToraUpdateMode::UpsertAll, "All").Space();
    }
}

}  // namespace

void ToraSQLModelCellReferenceOptions::DoBuildSQL(TSQLWriter out) const {
    if (NavOption != ToraNavOption::None)
        out.Keyword(NavOption == ToraNavOption::IgnoreNav ? "Ignore Nav" : "Keep Nav");
    out.KeywordIf(UniqueOption == ToraUniqueOption::UniqueDimension, "Unique Dimension");
    out.KeywordIf(UniqueOption == ToraUniqueOption::UniqueSingleReference, "Unique Single Reference");
}

void ToraSQLModelReturnRowsClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword(ReturnRows == ToraReturnRows::All ? "Return All Rows" : "Return Updated Rows");
}

void ToraSQLModelColumnClauses::DoBuildSQL(TSQLWriter out) const {
    // The alias belongs to the partition, so without a partition it is not written either.
    if (QueryPartition)
        out.Node(QueryPartition).Spaced(PartitionAlias).Space();
    out.Keyword("Dimension By").Space().Bracketed(Dimensions).Space().Keyword("Measures").Space().Bracketed(Measures);
}

void ToraSQLModelRuleItem::DoBuildSQL(TSQLWriter out) const {
    WriteUpdateMode(out, UpdateMode);
    // OrderBy is optional, hence the null test before Siblings is read.
    out.Node(CellAssignment).Spaced(OrderBy && OrderBy->Siblings ? "Order Siblings By" : "Order By", OrderBy);
    out.Space().Text("=").Space(2).Node(Expression);
}

void ToraSQLModelRulesClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Rules").Space();
    WriteUpdateMode(out, UpdateMode);
    if (OrderMode != ToraOrderMode::None)
        out.Keyword(OrderMode == ToraOrderMode::Automatic ? "Automatic Order" : "Sequential Order").Space();
    if (IterateCount) {
        out.Keyword("Iterate").Bracketed(IterateCount).Space();
        // The grammar has UNTIL only after ITERATE, so a condition without a count is left out.
        if (UntilCondition)
            out.Keyword("Until").Text("(").Condition(UntilCondition, out.Format.HavingFormat).Text(")").Space();
    }
    out.Text("(").List(Items).Text(")");
}

void ToraSQLModelReference::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Reference").Spaced(ModelName).Space().Keyword("On").Space().FromSubQuery(SubQuery);
    out.Spaced(ColumnClauses).Spaced(CellReferenceOptions);
}

void ToraSQLModelMain::DoBuildSQL(TSQLWriter out) const {
    // Unlike a reference model, the main model can be without a name, and then MAIN has to go too.
    if (ModelName)
        out.Keyword("MAIN").Spaced(ModelName).Space();
    out.Node(ColumnClauses).Spaced(CellReferenceOptions).Spaced(RulesClause);
}

void ToraSQLModelClause::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Model").Spaced(CellReferenceOptions).Spaced(ReturnRows);
    for (const TastNodePtr& reference : Items)
        out.Spaced(reference);
    out.Spaced(MainModel);
}
