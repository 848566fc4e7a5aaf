/*
 * Shows and edits the quantifier and FETCH FIRST limit of one SELECT. The base form handles the
 * quantifier, while the limit is read from and written to the SELECT's DB2 extender.
 */
#include "querybuilder/dialects/db2/widgets/QueryPropsDb2.h"

#include "platform/widgets/Buttons.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/dialects/db2/DB2Nodes.h"

TvqQueryPropsDb2Form::TvqQueryPropsDb2Form(QWidget* parent) : TvqQueryPropsForm(parent) {
    SetUp("TvqQueryPropsDb2Form", "Query Properties",
          Column{Group{gbSelectType, ModeButton(rbNone), ModeButton<TSQLSubQuerySelectModeDistinct>(rbDistinct),
                       ModeButton<TSQLSubQuerySelectModeAll>(rbAll)},
                 Group{"", Row{cbFirst, Grow(eFirst)}}},
          {"pSelectType.gbSelectType.rbNone.Caption"});
    EnableWhileChecked(cbFirst, {eFirst});
    setFixedSize(sizeHint().expandedTo({362, 0}));
}

// Returns the owning pointer by reference, so assigning to it changes the query itself.
std::unique_ptr<TSQLFetchFirst>& TvqQueryPropsDb2Form::FetchFirst() const {
    return ExtenderOf<TDB2SubQuerySelectExpressionExtender>(Select()).FetchFirst;
}

void TvqQueryPropsDb2Form::LoadProperties() {
    TvqQueryPropsForm::LoadProperties();
    if (const auto& clause = FetchFirst()) {
        cbFirst->setChecked(true);
        // A clause without a count means one row and is shown as "1"; applying the form then
        // writes that count out.
        eFirst->setText(clause->RowCount ? clause->RowCount->Text : "1");
    }
}

void TvqQueryPropsDb2Form::ValidateProperties() {
    // The count matters only while the box is checked, so an unused entry cannot block the form.
    if (cbFirst->isChecked())
        ReadCount(*eFirst);
}

void TvqQueryPropsDb2Form::ApplyProperties() {
    TvqQueryPropsForm::ApplyProperties();
    auto& clause = FetchFirst();
    // The old clause is replaced, not edited, and unchecking the box removes it.
    clause = cbFirst->isChecked() ? std::make_unique<TSQLFetchFirst>(Context()) : nullptr;
    if (clause)
        clause->RowCount = std::make_unique<TastTokenNumber>(Context(), ReadCount(*eFirst));
}
