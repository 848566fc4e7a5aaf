/*
 * Turns a SELECT's mode into a checked radio button and back, using the button and class pairs
 * that ModeButton collected in modes_.
 */
#include "querybuilder/dialects/widgets/QueryPropsForm.h"

#include <algorithm>

#include <QLineEdit>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "querybuilder/component/model/UnionSubQuery.h"

TvqUnionSubQuery& TvqQueryPropsForm::UnionSubQuery() const {
    return dynamic_cast<TvqUnionSubQuery&>(Owner());
}

TSQLSubQuerySelectExpression& TvqQueryPropsForm::Select() const {
    return UnionSubQuery().Template();
}

QString TvqQueryPropsForm::ReadCount(const QLineEdit& edit) {
    const QString count = edit.text().trimmed();
    // The empty test is needed because all_of holds for no characters. "25" passes; "-5" and "1.5"
    // raise.
    if (count.isEmpty() || !std::ranges::all_of(count, [](QChar each) { return each >= u'0' && each <= u'9'; }))
        throw Exception(Format("'%s' is not a valid integer value", edit.text()));
    return count;
}

void TvqQueryPropsForm::LoadProperties() {
    const TastClass* current = Select().SelectMode ? &Select().SelectMode->ClassType() : nullptr;
    for (const auto& [button, mode] : modes_) {
        // The first button is checked as a fallback, and a later match takes the check from it, as
        // radio buttons exclude one another.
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
