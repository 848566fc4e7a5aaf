/*
 * Lays out the form for an Access SELECT: a group of mode buttons, then the TOP and INTO controls
 * of the base form. Each button but rbNone is tied to the node type of its mode, and rbNone stands
 * for a SELECT without one.
 */
#include "querybuilder/dialects/access/widgets/QueryPropsAc.h"

#include "platform/widgets/Layout.h"

TvqQueryPropsAccessForm::TvqQueryPropsAccessForm(QWidget* parent) : TvqQueryPropsTopIntoForm(parent) {
    SetUp("TvqQueryPropsAccessForm", "Query Properties",
          Column{Group{gbSelectType, ModeButton(rbNone), ModeButton<TSQLSubQuerySelectModeDistinct>(rbDistinct),
                       ModeButton<TSQLSubQuerySelectModeDistinctRow>(rbDistinctRow),
                       ModeButton<TSQLSubQuerySelectModeAll>(rbAll)},
                 TopAndInto()},
          {"pTop.Caption", "pSelectType.gbSelectType.rbNone.Caption"});
}
