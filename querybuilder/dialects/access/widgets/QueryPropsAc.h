#pragma once

#include "querybuilder/dialects/widgets/QueryPropsTopInto.h"

// Edits the mode, TOP and INTO of an MS Access SELECT.
class TvqQueryPropsAccessForm : public TvqQueryPropsTopIntoForm {
public:
    explicit TvqQueryPropsAccessForm(QWidget* parent);

private:
    CONTROL(QRadioButton, rbDistinctRow, "DISTINCTROW");
};
