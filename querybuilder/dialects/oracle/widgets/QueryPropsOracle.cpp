/*
 * Builds the Oracle query properties form by tying each radio button to the node type for its
 * quantifier; the default button has no type.
 */
#include "querybuilder/dialects/oracle/widgets/QueryPropsOracle.h"

#include "platform/widgets/Layout.h"

TvqQueryPropsOracleForm::TvqQueryPropsOracleForm(QWidget* parent) : TvqQueryPropsForm(parent) {
    SetUp("TvqQueryPropsOracleForm", "Query Properties",
          Group{gbSelectType, ModeButton(rbNone), ModeButton<TSQLSubQuerySelectModeDistinct>(rbDistinct),
                ModeButton<TSQLSubQuerySelectModeAll>(rbAll), ModeButton<TSQLSubQuerySelectModeUnique>(rbUnique)},
          {"pSelectType.gbSelectType.rbNone.Caption"});
    // Takes the larger value in each direction, so a hint of 300 by 180 becomes 352 by 180.
    setFixedSize(sizeHint().expandedTo({352, 0}));
}
