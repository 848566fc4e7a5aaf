/*
 * Lists the queries among the exported objects beside an editor for the parameters of the current
 * one. Moving to another query first writes the shown values back to the query they belong to, and
 * the last query shown gets its values when the dialog closes.
 */
#include "ui/query/QueryParametersDialogF.h"

#include <QTreeWidget>

#include "framework/ExportedObjects.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/BaseDialogF.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "ui/query/InputParamsFm.h"

namespace {

class TfmQueryParametersDialog : public TfmBaseDialog {
public:
    TfmQueryParametersDialog() : TfmBaseDialog("Input Parameters") {
        tlQueries->setHeaderLabel("Query Name");
        tlQueries->setRootIsDecorated(false);
        tlQueries->setFixedWidth(185);
        Row{tlQueries, Grow(InputParamsFrame)}.AttachTo(paDialog);
        resize(552, 357);
        Connect(tlQueries, &QTreeWidget::currentItemChanged, this, [this] { ShowFocusedQuery(); });
    }

    bool Execute(TExportObjectList& objects) {
        for (TExportedObjectInfo& object : objects) {
            if (!object.IsQuery())
                continue;
            // Other objects are left out of both lists, so a tree row is also an index here: with
            // table, query A, table, query B, row 1 is B.
            queries_.push_back(&object);
            (new QTreeWidgetItem(tlQueries, {object.TableName}))->setIcon(0, TdmBase::ObjectImage(kImageQuery));
        }
        tlQueries->setCurrentItem(tlQueries->topLevelItem(0));
        const bool accepted = ShowModal();
        InputParamsFrame->ApplyValues();
        return accepted;
    }

private:
    void ShowFocusedQuery() {
        // Has to come before ClearControls, which drops the rows that hold the entered values. On
        // the first call there are no rows and nothing is written.
        InputParamsFrame->ApplyValues();
        InputParamsFrame->ClearControls();
        if (const int row = tlQueries->currentIndex().row(); row >= 0)
            InputParamsFrame->SetParameters(queries_[row]->QueryParams);
    }

    std::vector<TExportedObjectInfo*> queries_;
    CONTROL(QTreeWidget, tlQueries);
    CONTROL(TInputParamsFrame, InputParamsFrame);
};

}  // namespace

bool ShowQueryParametersDialog(TExportObjectList& objects) {
    return TfmQueryParametersDialog().Execute(objects);
}
