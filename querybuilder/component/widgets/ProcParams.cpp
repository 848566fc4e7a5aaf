/*
 * Asks for a procedure's arguments between a fixed name and a closing bracket. The labels are also
 * the data: the finished call is put together from their texts and the edit field.
 */
#include "querybuilder/component/widgets/ProcParams.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"

TvqProcedureParams::TvqProcedureParams(QWidget* parent) : QDialog(parent) {
    setObjectName("TvqProcedureParams");
    setWindowTitle("Edit Procedure Parameter Values");
    QFont bold;
    bold.setBold(true);
    for (QLabel* const label : {lProcName, lProcBracket}) {
        label->setFont(bold);
        // Keeps a name that contains markup characters from being read as rich text.
        label->setTextFormat(Qt::PlainText);
    }
    eParams->setMinimumWidth(209);
    Column{lPrompt, Row{lProcName, Grow(eParams), lProcBracket}.Spacing(4), Stretch, Row{Stretch, bOk, bCancel}}
        .AttachTo(this);
    localizer_.emplace(*this, objectName(),
                       QStringList{"Caption", "lPrompt.Caption", "bOk.Caption", "bCancel.Caption"});
    bOk->setDefault(true);
    WhenClicked(bOk, [this] { accept(); });
    WhenClicked(bCancel, [this] { reject(); });
}

// For "calc" the label reads "calc("; with "1, 2" typed, the call becomes "calc(1, 2)". Arguments
// from an earlier use are cleared first.
bool TvqProcedureParams::ShowForProcedure(const QString& name) {
    lProcName->setText(name + '(');
    eParams->clear();
    return exec() == Accepted;
}
