/*
 * Moves the TOP and INTO clauses of a SELECT between its TSQLTopIntoExtender and the controls of
 * two panels. TopAndInto must run first, as it keeps the optional WITH TIES box that loading and
 * applying consult. Applying builds both clauses anew from the text in the edits.
 */
#include "querybuilder/dialects/widgets/QueryPropsTopInto.h"

#include "platform/widgets/Buttons.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/dialects/TopInto.h"

TLayoutItem TvqQueryPropsTopIntoForm::TopAndInto(QCheckBox* withTies) {
    withTies_ = withTies;
    EnableWhileChecked(cbTop, {eTop, cbTopPercent});
    EnableWhileChecked(cbInto, {eInto});
    if (withTies)
        EnableWhileChecked(cbTop, {withTies});
    const Row count = withTies ? Row{Grow(eTop), cbTopPercent, withTies} : Row{Grow(eTop), cbTopPercent};
    return Column{Group{pTop, cbTop, Indent(count)}, Group{pInto, cbInto, Indent(eInto)}};
}

TSQLTopIntoExtender& TvqQueryPropsTopIntoForm::Extender() const {
    return ExtenderOf<TSQLTopIntoExtender>(Select());
}

void TvqQueryPropsTopIntoForm::LoadProperties() {
    TvqQueryPropsForm::LoadProperties();
    if (const auto& top = Extender().TopClause) {
        cbTop->setChecked(true);
        eTop->setText(top->RowCountExpr->GetSQL());
        cbTopPercent->setChecked(top->Is<TSQLSubQueryTopPercent>());
        if (withTies_)
            withTies_->setChecked(top->WithTies != nullptr);
    }
    // The hidden INTO box stays unchecked here, so ApplyProperties sets no target.
    if (Context().RequireSyntaxProvider().DenyIntoClause) {
        pInto->hide();
    } else if (const auto& target = Extender().IntoTable) {
        cbInto->setChecked(true);
        eInto->setText(target->GetSQL());
    }
    cbTop->setFocus();
    // The size is fixed only after pInto may have been hidden, since a Qt layout leaves hidden
    // widgets out of its size hint.
    setFixedSize(sizeHint().expandedTo({352, 0}));
}

void TvqQueryPropsTopIntoForm::ValidateProperties() {
    // The parsed count is discarded; ApplyProperties parses the text again.
    if (cbTop->isChecked())
        ParseCount();
}

void TvqQueryPropsTopIntoForm::ApplyProperties() {
    TvqQueryPropsForm::ApplyProperties();
    const bool withTies = withTies_ && withTies_->isChecked();
    Extender().TopClause =
        cbTop->isChecked() ? CreateTopClause(ParseCount(), cbTopPercent->isChecked(), withTies) : nullptr;
    Extender().IntoTable = cbInto->isChecked() ? ParseTarget() : nullptr;
}

// Without brackets the end of "1 + 2" would be read as the start of the select list.
TSQLExpressionPtr TvqQueryPropsTopIntoForm::ParseCount() const {
    TSQLExpressionPtr count = Context().ParseExpression(eTop->text());
    // These kinds stay as they are: 10 remains 10, while 1 + 2 becomes (1 + 2). That text, loaded
    // again, parses as brackets and gets no second pair.
    if (count->Is<TSQLExpressionConstant>() || count->Is<TSQLExpressionParameter>() ||
        count->Is<TSQLExpressionBrackets>() || count->Is<TSQLExpressionSelect>())
        return count;
    return std::make_unique<TSQLExpressionBrackets>(Context(), std::move(count));
}

// The target is a new table: its name must not be bound to a source of the query.
std::unique_ptr<TSQLQualifiedName> TvqQueryPropsTopIntoForm::ParseTarget() const {
    const auto name = Context().ParseObjectName(eInto->text());
    // Text that yields no name leaves the SELECT without a target, just as an unchecked box does.
    if (!name)
        return nullptr;
    auto target = std::make_unique<TSQLQualifiedName>(Context());
    target->AppendName(*name);
    return target;
}
