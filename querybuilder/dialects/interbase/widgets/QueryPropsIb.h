#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "querybuilder/ast/nodes/RowLimits.h"
#include "querybuilder/dialects/widgets/QueryPropsForm.h"

// Chooses the quantifier of an InterBase SELECT, and the rows that it gives.
class TvqQueryPropsIbForm : public TvqQueryPropsForm {
public:
    explicit TvqQueryPropsIbForm(QWidget* parent) : TvqQueryPropsIbForm(parent, "TvqQueryPropsIbForm", "SELECT") {}

protected:
    TvqQueryPropsIbForm(QWidget* parent, const QString& className, const QString& selectTypeCaption);

    void LoadProperties() override;
    void ValidateProperties() override { EnteredClause(); }
    void ApplyProperties() override;

private:
    void cbFirstClick();
    std::unique_ptr<TSQLSubQueryFirstSkipClause>& FirstSkip() const;
    // Null without FIRST. An entry that is no expression raises.
    std::unique_ptr<TSQLSubQueryFirstSkipClause> EnteredClause() const;

    CONTROL(QGroupBox, gbSelectType);
    CONTROL(QRadioButton, rbNone, "Default");
    CONTROL(QRadioButton, rbDistinct, "DISTINCT");
    CONTROL(QRadioButton, rbAll, "ALL");
    CONTROL(QGroupBox, GroupBox1);
    CONTROL(QCheckBox, cbFirst, "FIRST");
    CONTROL(QLineEdit, eFirst, "0");
    CONTROL(QCheckBox, cbSkip, "SKIP");
    CONTROL(QLineEdit, eSkip, "0");
};
