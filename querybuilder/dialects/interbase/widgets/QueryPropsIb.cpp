/*
 * Lets the user edit the quantifier and the FIRST and SKIP counts of a SELECT. Loading copies the
 * clause from the select's extender into the controls, and validating and applying both build a
 * new clause from them through EnteredClause.
 */
#include "querybuilder/dialects/interbase/widgets/QueryPropsIb.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/dialects/interbase/IBNodes.h"

namespace {

// The select list follows a count without a separator, so the server takes only a literal or a parameter bare.
TSQLExpressionPtr ParseCount(TvqBaseSQLContext& context, const QString& text) {
    TSQLExpressionPtr count = context.ParseExpression(text);
    if (count->Is<TSQLExpressionConstant>() || count->Is<TSQLExpressionParameter>() ||
        count->Is<TSQLExpressionBrackets>())
        return count;
    // An entry such as A + 1 becomes (A + 1), while 5 or an entry already in brackets is returned
    // unchanged above.
    return std::make_unique<TSQLExpressionBrackets>(context, std::move(count));
}

}  // namespace

TvqQueryPropsIbForm::TvqQueryPropsIbForm(QWidget* parent, const QString& className, const QString& selectTypeCaption)
    : TvqQueryPropsForm(parent) {
    gbSelectType->setTitle(selectTypeCaption);
    SetUp(className, "Query Properties",
          Column{Group{gbSelectType, ModeButton(rbNone), ModeButton<TSQLSubQuerySelectModeDistinct>(rbDistinct),
                       ModeButton<TSQLSubQuerySelectModeAll>(rbAll)},
                 Group{GroupBox1, Grid{{cbFirst, Grow(eFirst)}, {cbSkip, eSkip}}}},
          {"pSelectType.gbSelectType.rbNone.Caption"});
    setFixedSize(sizeHint().expandedTo({352, 0}));
    WhenClicked(cbFirst, [this] { cbFirstClick(); });
    // Both boxes share one handler, since it works out the state of all the dependent controls
    // anew.
    WhenClicked(cbSkip, [this] { cbFirstClick(); });
}

void TvqQueryPropsIbForm::cbFirstClick() {
    // SKIP depends on FIRST, so its edit needs both boxes ticked.
    eFirst->setEnabled(cbFirst->isChecked());
    cbSkip->setEnabled(cbFirst->isChecked());
    eSkip->setEnabled(cbFirst->isChecked() && cbSkip->isChecked());
}

std::unique_ptr<TSQLSubQueryFirstSkipClause>& TvqQueryPropsIbForm::FirstSkip() const {
    // The reference leads into the tree itself: assigning to it changes the query, and a null
    // pointer means that there is no FIRST.
    return ExtenderOf<TIBSQLSubQuerySelectExpressionExtender>(Select()).FirstSkip;
}

std::unique_ptr<TSQLSubQueryFirstSkipClause> TvqQueryPropsIbForm::EnteredClause() const {
    if (!cbFirst->isChecked())
        return nullptr;
    auto clause = std::make_unique<TSQLSubQueryFirstSkipClause>(Context());
    clause->FirstCount = ParseCount(Context(), eFirst->text());
    // A SKIP box that is still ticked has no effect once FIRST is off, because the method has
    // returned by then.
    if (cbSkip->isChecked())
        clause->SkipCount = ParseCount(Context(), eSkip->text());
    return clause;
}

void TvqQueryPropsIbForm::LoadProperties() {
    TvqQueryPropsForm::LoadProperties();
    const auto show = [](const TastNode* count, QCheckBox* box, QLineEdit* edit) {
        box->setChecked(count);
        edit->setText(count ? count->GetSQL() : "0");
    };
    const TSQLSubQueryFirstSkipClause* const clause = FirstSkip().get();
    show(clause ? clause->FirstCount.get() : nullptr, cbFirst, eFirst);
    show(clause ? clause->SkipCount.get() : nullptr, cbSkip, eSkip);
    // Setting a box from code raises no click, so the enabled states must be brought up to date
    // here.
    cbFirstClick();
}

void TvqQueryPropsIbForm::ApplyProperties() {
    // The new clause is complete before it replaces the old one. If an entry does not parse, the
    // exception leaves the query's clause untouched.
    FirstSkip() = EnteredClause();
    TvqQueryPropsForm::ApplyProperties();
}
