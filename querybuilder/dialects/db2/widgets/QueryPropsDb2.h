/*
 * Declares the form for DB2 SELECT properties, which loads, validates and applies the row limit on
 * top of the base form's own handling.
 */
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "querybuilder/dialects/widgets/QueryPropsForm.h"

class TSQLFetchFirst;

// Edits the quantifier and the row limit of a DB2 SELECT.
class TvqQueryPropsDb2Form : public TvqQueryPropsForm {
public:
    explicit TvqQueryPropsDb2Form(QWidget* parent);

protected:
    void LoadProperties() override;
    void ValidateProperties() override;
    void ApplyProperties() override;

private:
    // Null when the SELECT has no limit.
    std::unique_ptr<TSQLFetchFirst>& FetchFirst() const;

    CONTROL(QGroupBox, gbSelectType, "SELECT");
    CONTROL(QRadioButton, rbNone, "Default");
    CONTROL(QRadioButton, rbDistinct, "DISTINCT");
    CONTROL(QRadioButton, rbAll, "ALL");

    CONTROL(QCheckBox, cbFirst, "FETCH FIRST");
    CONTROL(QLineEdit, eFirst, "0");
};
