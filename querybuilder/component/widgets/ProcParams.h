#pragma once

#include <optional>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/Control.h"
#include "querybuilder/ast/widgets/LocalizerForm.h"

// Asks for the arguments of a stored procedure that is added to a query.
class TvqProcedureParams : public QDialog {
public:
    explicit TvqProcedureParams(QWidget* parent);

    // Whether the user chose OK.
    bool ShowForProcedure(const QString& name);
    QString GetProcedureCall() const { return lProcName->text() + eParams->text() + lProcBracket->text(); }

private:
    CONTROL(QLabel, lPrompt, "Edit parameter values for selected procedure:");
    CONTROL(QLabel, lProcName);
    CONTROL(QLineEdit, eParams);
    CONTROL(QLabel, lProcBracket, ")");
    CONTROL(QPushButton, bOk, "OK");
    CONTROL(QPushButton, bCancel, "Cancel");

    std::optional<TvqQBLocalizerForm> localizer_;
};
