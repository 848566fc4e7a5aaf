#pragma once

#include <QTabWidget>

#include "framework/source/CoreDatabase.h"
#include "framework/widgets/BaseDialogF.h"
#include "ui/sqleditor/SQLEditFm.h"

// The base of the dialogs that edit one clause of a table's or view's SELECT, in a design view and an SQL view. A text
// that the design view cannot show stays in the SQL view.
class TfmClauseBuilder : public TfmBaseDialog {
public:
    // True for OK; only then is the text changed.
    bool Execute(QString& text);

protected:
    TfmClauseBuilder(const QString& caption, int helpContext, TCoreDatabase& database, IFieldsOwner& source);

    virtual QString DesignToText() const = 0;
    // Raises for a text that cannot be shown exactly.
    virtual void TextToDesign(const QString& text) = 0;
    // Whether to keep a text that the server's dialect cannot read, with what is wrong with it; none for one that
    // reads.
    virtual std::optional<QString> KeepQuestion(const QString& text) const = 0;
    bool CloseQuery(DialogCode result) override;
    // That of the current view.
    QString Text() const;

    TCoreDatabase& database_;
    IFieldsOwner& source_;  // with its fields loaded
    CONTROL(QTabWidget, pcPages);
    CONTROL(QWidget, tsDesignView);
    CONTROL(QWidget, tsSqlView);
    CONTROL(TSQLEditFrame, SQLEditFrame);

private:
    void PageChanged();
    void ShowSqlView();

    bool switching_ = false;
};
