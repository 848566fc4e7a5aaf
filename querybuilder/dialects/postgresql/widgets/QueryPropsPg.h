/*
 * Declares the PostgreSQL version of the query properties dialog: three overrides that load, check
 * and apply, and the controls they work on. The form keeps no copy of the query's values in fields
 * of its own; between loading and applying, they live in the controls.
 */
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "querybuilder/dialects/widgets/QueryPropsForm.h"

// The extenders appear here as reference types alone, so these declarations are enough and the
// header doesn't pull in the syntax nodes.
class TPgSQLSubQuerySelectExpressionExtender;
class TPgSQLSubSelectStatementExtender;

// Edits the quantifier and INTO of a PostgreSQL SELECT, and LIMIT and OFFSET of the whole query that it is a part of.
class TvqQueryPropsPgForm : public TvqQueryPropsForm {
public:
    explicit TvqQueryPropsPgForm(QWidget* parent);

protected:
    void LoadProperties() override;
    void ValidateProperties() override;
    void ApplyProperties() override;

private:
    TPgSQLSubQuerySelectExpressionExtender& SelectExtender() const;
    TPgSQLSubSelectStatementExtender& StatementExtender() const;

    CONTROL(QGroupBox, gbSelectType, "SELECT Type");
    CONTROL(QRadioButton, rbNone, "Default");
    CONTROL(QRadioButton, rbDistinct, "DISTINCT");
    CONTROL(QRadioButton, rbAll, "ALL");

    CONTROL(QCheckBox, cbLimit, "LIMIT");
    CONTROL(QLineEdit, eLimit, "0");
    CONTROL(QCheckBox, cbOffset, "OFFSET");
    CONTROL(QLineEdit, eOffset, "0");

    CONTROL(QGroupBox, gbIntoClause);
    CONTROL(QCheckBox, checkIntoClause, "INTO");
    CONTROL(QCheckBox, checkTemporary, "TEMPORARY");
    CONTROL(QLabel, lblTable, "TABLE");
    CONTROL(QLineEdit, editTableName);
};
