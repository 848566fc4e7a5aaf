#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "querybuilder/dialects/widgets/QueryPropsForm.h"

class TSQLTopIntoExtender;

// The base of the dialogs for a SELECT that has TOP and INTO.
class TvqQueryPropsTopIntoForm : public TvqQueryPropsForm {
public:
    using TvqQueryPropsForm::TvqQueryPropsForm;

protected:
    // The two panels, for the layout. A dialect that has WITH TIES gives its box.
    TLayoutItem TopAndInto(QCheckBox* withTies = nullptr);

    void LoadProperties() override;
    void ValidateProperties() override;
    void ApplyProperties() override;

    CONTROL(QGroupBox, gbSelectType, "SELECT");
    CONTROL(QRadioButton, rbNone, "Default");
    CONTROL(QRadioButton, rbDistinct, "DISTINCT");
    CONTROL(QRadioButton, rbAll, "ALL");

private:
    TSQLTopIntoExtender& Extender() const;
    TSQLExpressionPtr ParseCount() const;
    std::unique_ptr<TSQLQualifiedName> ParseTarget() const;

    CONTROL(QGroupBox, pTop);
    CONTROL(QCheckBox, cbTop, "TOP");
    CONTROL(QLineEdit, eTop, "0");
    CONTROL(QCheckBox, cbTopPercent, "PERCENT");
    CONTROL(QGroupBox, pInto);
    CONTROL(QCheckBox, cbInto, "INTO");
    CONTROL(QLineEdit, eInto);
    QCheckBox* withTies_ = nullptr;
};
