/*
 * Fills the dialog from its datasource and writes back the alias, the only value that can be
 * edited.
 */
#include "querybuilder/component/widgets/DatasourceProps.h"

#include "platform/widgets/Layout.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/FromSource.h"
#include "querybuilder/component/model/Datasource.h"

TvqDatasourcePropsForm::TvqDatasourcePropsForm(QWidget* parent) : TvqQBPropertiesForm(parent) {
    SetUp("TvqDatasourcePropsForm", "Datasource Properties", Form{{lObject, eObj}, {lAlias, eAlias}},
          {"pDatasource.lObject.Caption", "pDatasource.lAlias.Caption"});
    eObj->setReadOnly(true);
    resize(sizeHint().expandedTo({400, 0}));
}

TvqDatasource& TvqDatasourcePropsForm::Datasource() const {
    // The cast to a reference throws std::bad_cast if the owner is not a datasource.
    return dynamic_cast<TvqDatasource&>(Owner());
}

void TvqDatasourcePropsForm::LoadProperties() {
    eObj->setText(Datasource().FromSource().GetSourceSQL(Context().PlainBuilder()));
    // setText() leaves the cursor at the end, which would show only the tail of a long source.
    eObj->setCursorPosition(0);
    eAlias->setText(Datasource().GetAlias());
    eAlias->selectAll();
    eAlias->setFocus();
}

void TvqDatasourcePropsForm::ApplyProperties() {
    TvqDatasource& datasource = Datasource();
    const QString alias = eAlias->text().trimmed();
    // An unchanged alias is not set again. A derived table whose alias is cleared gets Query1;
    // other kinds may go without.
    if (alias != datasource.GetAlias())
        datasource.SetAlias(alias.isEmpty() && datasource.Kind() == TvqDatasourceKind::DerivedTable ? "Query1" : alias);
}
