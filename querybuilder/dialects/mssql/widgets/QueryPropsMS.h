#pragma once

#include <QComboBox>
#include <QLabel>

#include "querybuilder/dialects/widgets/QueryPropsTopInto.h"

class TMSSQLGroupByListExtender;

// Edits the mode, TOP, INTO and the words around GROUP BY of an MS SQL Server SELECT.
class TvqQueryPropsMSForm : public TvqQueryPropsTopIntoForm {
public:
    explicit TvqQueryPropsMSForm(QWidget* parent);

protected:
    void LoadProperties() override;
    void ApplyProperties() override;

private:
    TMSSQLGroupByListExtender& GroupBy() const;

    CONTROL(QCheckBox, cbTopWithTies, "WITH TIES");
    CONTROL(QGroupBox, pGrpoupBy);
    CONTROL(QLabel, lGroupBy, "GROUP BY");
    CONTROL(QCheckBox, cbGroupByAll, "ALL");
    CONTROL(QComboBox, cbGroupByWith);
};
