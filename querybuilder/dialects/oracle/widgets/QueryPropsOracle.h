/*
 * Declares a form with one group of four radio buttons, whose captions are given here and whose
 * meaning is attached in the constructor.
 */
#pragma once

#include <QGroupBox>

#include "querybuilder/dialects/widgets/QueryPropsForm.h"

// Chooses the quantifier of an Oracle SELECT.
class TvqQueryPropsOracleForm : public TvqQueryPropsForm {
public:
    explicit TvqQueryPropsOracleForm(QWidget* parent);

private:
    CONTROL(QGroupBox, gbSelectType, "SELECT");
    CONTROL(QRadioButton, rbNone, "Default");
    CONTROL(QRadioButton, rbDistinct, "DISTINCT");
    CONTROL(QRadioButton, rbAll, "ALL");
    CONTROL(QRadioButton, rbUnique, "UNIQUE");
};
