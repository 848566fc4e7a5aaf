/*
 * Shows and changes the query properties that MS SQL Server adds to the common TOP and INTO form.
 * The GROUP BY words are read from the extender of the current query's GROUP BY list and written
 * back to the same place.
 */
#include "querybuilder/dialects/mssql/widgets/QueryPropsMS.h"

#include "platform/widgets/Layout.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/dialects/mssql/MSSQLNodes.h"

TvqQueryPropsMSForm::TvqQueryPropsMSForm(QWidget* parent) : TvqQueryPropsTopIntoForm(parent) {
    // Entries stand in the order of TMSSQLGroupByWith, since the index is cast to that type and
    // back.
    cbGroupByWith->addItems({"(none)", "WITH CUBE", "WITH ROLLUP"});
    SetUp("TvqQueryPropsMSForm", "Query Properties",
          Column{Group{gbSelectType, ModeButton(rbNone), ModeButton<TSQLSubQuerySelectModeDistinct>(rbDistinct),
                       ModeButton<TSQLSubQuerySelectModeAll>(rbAll)},
                 TopAndInto(cbTopWithTies), Group{pGrpoupBy, lGroupBy, Row{cbGroupByAll, Grow(cbGroupByWith)}}},
          {"pSelectType.gbSelectType.rbNone.Caption"});
}

// Looks the extender up at each call and returns a reference into the query tree, so an assignment
// through it changes the query at once.
TMSSQLGroupByListExtender& TvqQueryPropsMSForm::GroupBy() const {
    return ExtenderOf<TMSSQLGroupByListExtender>(UnionSubQuery().SelectList().GroupByTemplate());
}

void TvqQueryPropsMSForm::LoadProperties() {
    TvqQueryPropsTopIntoForm::LoadProperties();
    cbGroupByAll->setChecked(GroupBy().GroupByAll);
    cbGroupByWith->setCurrentIndex(static_cast<int>(GroupBy().WithMode));
}

void TvqQueryPropsMSForm::ApplyProperties() {
    TvqQueryPropsTopIntoForm::ApplyProperties();
    GroupBy().GroupByAll = cbGroupByAll->isChecked();
    // The index is within 0 to 2: Qt selects the first entry when a combo box that is empty gets
    // its items.
    GroupBy().WithMode = static_cast<TMSSQLGroupByWith>(cbGroupByWith->currentIndex());
}
