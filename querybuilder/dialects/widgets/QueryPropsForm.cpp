#include "querybuilder/dialects/widgets/QueryPropsForm.h"

#include "querybuilder/component/model/UnionSubQuery.h"

TvqUnionSubQuery& TvqQueryPropsForm::UnionSubQuery() const {
    return dynamic_cast<TvqUnionSubQuery&>(Owner());
}

TSQLSubQuerySelectExpression& TvqQueryPropsForm::Select() const {
    return UnionSubQuery().Template();
}

void TvqQueryPropsForm::LoadProperties() {
    const TastClass* current = Select().SelectMode ? &Select().SelectMode->ClassType() : nullptr;
    for (const auto& [button, mode] : modes_) {
        if (mode == current || button == modes_.front().Button)
            button->setChecked(true);
    }
}

void TvqQueryPropsForm::ApplyProperties() {
    for (const auto& [button, mode] : modes_) {
        if (button->isChecked())
            Select().SelectMode = mode ? NodeCast<TSQLSubQuerySelectMode>(mode->Create(Context())) : nullptr;
    }
}
