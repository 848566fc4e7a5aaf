/*
 * Reads, writes and swaps the set operator before a part of a union, and moves parts next to each
 * other. Access to the operator goes through OperatorNode, so a group and its first SELECT share
 * one value. The control mirrors that value and is hidden on the first part.
 */
#include "querybuilder/component/model/QueryBase.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"

TvqQueryBase::TvqQueryBase(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent,
                           std::unique_ptr<TSQLSubQueryExpression> expression)
    : TvqQueryBuilderControlOwner(queryBuilder, parent), partExpression_(std::move(expression)) {}

TvqQueryBase::~TvqQueryBase() = default;

TvqUnionGroup* TvqQueryBase::ParentGroup() const {
    return static_cast<TvqUnionGroup*>(ParentOwner());
}

TvqSubQuery& TvqQueryBase::SubQuery() const {
    return *Enclosing<TvqSubQuery>();
}

// A group without a SELECT falls back to its own node, so there is a node to read in either case.
TSQLSubQueryExpression& TvqQueryBase::OperatorNode() const {
    const TvqQueryBase* const first = GetFirstUnionSubQuery();
    return (first ? first : this)->PartExpression();
}

TvqQueryBase::TOperator TvqQueryBase::GetOperator() const {
    return {OperatorNode().SetOperator, OperatorNode().AllFlag};
}

void TvqQueryBase::SetOperator(const TOperator& value) {
    if (value == GetOperator())
        return;
    OperatorNode().SetOperator = value.Text;
    OperatorNode().AllFlag = value.All;
    // The mark goes to the part whose node was written, which for a group is its first SELECT.
    TvqQueryBase* const first = GetFirstUnionSubQuery();
    (first ? first : this)->MarkChanged();
}

void TvqQueryBase::SwapOperators(TvqQueryBase& other) {
    const TOperator own = GetOperator();
    SetOperator(other.GetOperator());
    other.SetOperator(own);
}

QString TvqQueryBase::GetOperatorSQL() const {
    return OperatorNode().GetSetOperatorSQL(SQLContext().PlainBuilder());
}

// "Union All" becomes the word "UNION" with the flag set. The flag is read before remove() changes
// the word in place.
void TvqQueryBase::SetOperatorText(const QString& text) {
    if (SameText(text, GetOperatorSQL()))
        return;
    QString word = text.toUpper();
    const bool all = word.contains(" ALL");
    SetOperator({word.remove(" ALL"), all});
}

bool TvqQueryBase::ShowsOperator() const {
    return ParentGroup() && ParentGroup()->IndexOfPart(*this) > 0;
}

void TvqQueryBase::UpdateOperatorControl() {
    if (!operatorControl_)
        return;
    operatorControl_->SetOperator(GetOperatorText(), GetAll());
    operatorControl_->ShowControl(ShowsOperator());
}

void TvqQueryBase::RemoveDatasourceReferences(const TvqDatasource& datasource) {
    UnbindFrom(*partExpression_, datasource.FromSource());
}

void TvqQueryBase::CreateOperatorControl(IvqHost& host) {
    operatorControl_ = AddControl(host.CreateUnionOperator(*this));
}

bool TvqQueryBase::IsControlVisible(const IvqControl& control) const {
    return &control != operatorControl_ || ShowsOperator();
}

// The index counts places as they are once the part is taken out. In A, B, C, moving A before C
// gives 2 + 0 - 1 = 1, since C slides down to 1. A part from another group has index -1 here and
// shifts nothing.
void TvqQueryBase::MoveNextTo(TvqQueryBase& part, int offset) {
    TvqUnionGroup& group = *ParentGroup();
    const int own = group.IndexOfPart(*this);
    const int other = group.IndexOfPart(part);
    if (&part != this)
        group.MovePart(part, own + offset - (other >= 0 && other < own));
}
