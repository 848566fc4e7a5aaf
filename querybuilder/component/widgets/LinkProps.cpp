/*
 * Shows one link of the query in a dialog, lets its condition and outer sides be edited, and
 * writes them back. LoadProperties copies the link into the controls, ValidateProperties parses
 * the typed text into newCondition_, and ApplyProperties moves that result into the link.
 * Validation must therefore come before applying, which does no parsing of its own.
 */
#include "querybuilder/component/widgets/LinkProps.h"

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Link.h"

namespace {

// Fills the read-only field for one end of the link. The field stays empty if the link has no
// datasource there, and the cursor goes to the start so that a long caption shows its beginning.
void ShowEnd(QLineEdit& edit, const TvqDatasource* datasource) {
    edit.setReadOnly(true);
    edit.setText(datasource ? datasource->GetCaptionText() : QString());
    edit.setCursorPosition(0);
}

}  // namespace

TvqLinkPropsForm::TvqLinkPropsForm(QWidget* parent) : TvqQBPropertiesForm(parent) {
    SetUp("TvqLinkPropsForm", "Link Properties",
          Column{Row{Grow(Column{lLeftObject, eLeftObj, cbAllFromLeft}),
                     Grow(Column{lRightObject, eRightObj, cbAllFromRight})},
                 Space{4}, lJoinExpression, eExpression, Stretch},
          {"pObjects.pLeftObj.lLeftObject.Caption", "pObjects.pLeftObj.cbAllFromLeft.Caption",
           "pObjects.pRightObj.lRightObject.Caption", "pObjects.pRightObj.cbAllFromRight.Caption"});
    eExpression->setMaxLength(std::numeric_limits<int>::max());
    resize(sizeHint().expandedTo({460, 0}));
    // Each box passes itself first, so the box just ticked stays and the opposite one gives way.
    WhenClicked(cbAllFromLeft, [this] { KeepOneSide(*cbAllFromLeft, *cbAllFromRight); });
    WhenClicked(cbAllFromRight, [this] { KeepOneSide(*cbAllFromRight, *cbAllFromLeft); });
}

TvqLink& TvqLinkPropsForm::Link() const {
    return dynamic_cast<TvqLink&>(Owner());
}

// WHERE has no notation for a full outer join.
void TvqLinkPropsForm::KeepOneSide(const QCheckBox& changed, QCheckBox& other) const {
    if (changed.isChecked() && Link().InWhere())
        other.setChecked(false);
}

void TvqLinkPropsForm::LoadProperties() {
    const TvqLink& link = Link();
    ShowEnd(*eLeftObj, link.LeftDatasource());
    ShowEnd(*eRightObj, link.RightDatasource());
    cbAllFromLeft->setChecked(link.AllFromLeft());
    cbAllFromRight->setChecked(link.AllFromRight());
    cbAllFromLeft->setEnabled(link.CanBeOuter());
    cbAllFromRight->setEnabled(link.CanBeOuter());
    eExpression->setText(link.Condition().GetSQL());
    eExpression->setFocus();
}

// Throws on text that does not parse, quoting it in the message, and leaves the link as it was.
void TvqLinkPropsForm::ValidateProperties() {
    newCondition_ = Context().ParseCondition(eExpression->text());
    if (!newCondition_) {
        throw Exception(
            Format(Localizer().GetString("vqQBBadExpression", "\"%s\" is not valid expression"), eExpression->text()));
    }
}

// Boxes that were left alone do not undo an outer-join mark that was typed into the condition.
void TvqLinkPropsForm::ApplyProperties() {
    TvqLink& link = Link();
    const TvqOuterSides chosen{cbAllFromLeft->isChecked(), cbAllFromRight->isChecked()};
    // Compared before SetCondition, since a new condition may itself change the sides that the
    // link reports.
    const bool sidesChanged = chosen != TvqOuterSides{link.AllFromLeft(), link.AllFromRight()};
    // Unchanged text keeps the existing condition, and the parsed copy is not used.
    if (eExpression->text() != link.Condition().GetSQL())
        link.SetCondition(std::move(newCondition_));
    if (sidesChanged || !link.InWhere() || (!link.AllFromLeft() && !link.AllFromRight()))
        link.SetJoinKind(JoinKindOf(chosen));
}
