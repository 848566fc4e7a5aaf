#pragma once

#include "querybuilder/dialects/interbase/widgets/QueryPropsIb.h"

// InterBase's dialog, with its own caption and section of the language files.
class TvqQueryPropsFbForm : public TvqQueryPropsIbForm {
public:
    explicit TvqQueryPropsFbForm(QWidget* parent) : TvqQueryPropsIbForm(parent, "TvqQueryPropsFbForm", "SELECT Type") {}
};
