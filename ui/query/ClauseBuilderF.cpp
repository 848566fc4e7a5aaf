#include "ui/query/ClauseBuilderF.h"

#include <QScopedValueRollback>

#include "framework/source/Tokenizer.h"
#include "framework/widgets/MessageDialogs.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/Utils.h"

TfmClauseBuilder::TfmClauseBuilder(const QString& caption, int helpContext, TCoreDatabase& database,
                                   IFieldsOwner& source)
    : TfmBaseDialog(caption), database_(database), source_(source) {
    if (!source_.GetFields().Refreshed())
        source_.GetFields().RefreshQuiet();
    Column{Tabs{pcPages, Tab{tsDesignView, "&Design View"}, Tab{tsSqlView, "&SQL View", Column{SQLEditFrame}}}}
        .AttachTo(paDialog);
    SetHelpContext(this, helpContext);
    // Return in the editor is the editor's; on a button that has the keyboard it presses that button.
    bOk->setDefault(false);
    bHelp->show();
    resize(733, 470);
    Connect(pcPages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
}

bool TfmClauseBuilder::Execute(QString& text) {
    // The design view has no place for a comment.
    if (HasComment(text, database_.Kind) || !IgnoreErrors([&] { TextToDesign(text); })) {
        ShowSqlView();
        SQLEditFrame->SetText(text);
    }
    if (!ShowModal())
        return false;
    text = Text();
    return true;
}

// A text that is no clause is caught here, where it was typed, and not when the export of its object fails.
bool TfmClauseBuilder::CloseQuery(DialogCode result) {
    if (result != Accepted)
        return true;
    const std::optional<QString> question = KeepQuestion(Text());
    return !question || WarningYesNo(*question);
}

QString TfmClauseBuilder::Text() const {
    return pcPages->currentWidget() == tsSqlView ? TrimRightBlanks(SQLEditFrame->Text()) : DesignToText();
}

void TfmClauseBuilder::PageChanged() {
    if (switching_)
        return;
    if (pcPages->currentWidget() == tsSqlView) {
        SQLEditFrame->SetText(DesignToText());
        // Where the text is typed, also when the tab was chosen with its key.
        return SQLEditFrame->setFocus();
    }
    try {
        TextToDesign(SQLEditFrame->Text());
    } catch (const Exception& error) {
        ShowSqlView();
        ShowError(error.Message());
    }
}

void TfmClauseBuilder::ShowSqlView() {
    const QScopedValueRollback switching(switching_, true);
    pcPages->setCurrentWidget(tsSqlView);
    SQLEditFrame->setFocus();
}
