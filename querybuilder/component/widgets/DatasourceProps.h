/*
 * Declares a dialog that works through two hooks of its base class, one to fill the line edits
 * from the datasource and one to store what was entered.
 */
#pragma once

#include <QLabel>
#include <QLineEdit>

#include "querybuilder/ast/widgets/PropertiesForm.h"

class TvqDatasource;

// Shows what a datasource reads from, and edits its alias.
class TvqDatasourcePropsForm : public TvqQBPropertiesForm {
public:
    explicit TvqDatasourcePropsForm(QWidget* parent);

protected:
    void LoadProperties() override;
    void ApplyProperties() override;

private:
    TvqDatasource& Datasource() const;

    CONTROL(QLabel, lObject, "Object");
    CONTROL(QLineEdit, eObj);
    CONTROL(QLabel, lAlias, "Alias");
    CONTROL(QLineEdit, eAlias);
};
