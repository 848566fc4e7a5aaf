/*
 * Ties one FROM item to its parsed node and builds its AST again from the edited model. The join
 * is split: the node holds the kind, while the ON condition lives in links that the enclosing
 * group owns. A change of kind therefore goes to both the node and those links, and CreateAST
 * joins the links' conditions back into one.
 */
#include "querybuilder/component/model/DatasourceBase.h"

#include "querybuilder/ast/nodes/FromSource.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/model/UnionSubQuery.h"

TvqDatasourceBase::TvqDatasourceBase(TvqQueryBuilderControlOwner& parent, std::unique_ptr<TSQLFromSource> source)
    : TvqQueryBuilderControlOwner(parent.QueryBuilder(), &parent), fromSource_(std::move(source)) {
    fromSource_->ModelObject = this;
    // This has to be read here, because the group later moves JoinCondition out of the node to
    // make links.
    joinedWithoutLink_ = fromSource_->JoinKind && !fromSource_->JoinCondition;
}

TvqDatasourceBase::~TvqDatasourceBase() = default;

TvqDatasourceGroup* TvqDatasourceBase::Group() const {
    return dynamic_cast<TvqDatasourceGroup*>(ParentOwner());
}

TvqUnionSubQuery& TvqDatasourceBase::UnionSubQuery() const {
    return *Enclosing<TvqUnionSubQuery>();
}

TvqJoinKind TvqDatasourceBase::GetJoinKind() const {
    return JoinKindOf(fromSource_->JoinKind.get());
}

void TvqDatasourceBase::StoreJoinKind(TvqJoinKind kind) {
    if (kind != GetJoinKind())
        fromSource_->JoinKind = CreateJoinKind(SQLContext(), kind, fromSource_->JoinKind.get());
    InvalidateAST();
}

void TvqDatasourceBase::SetJoinKind(TvqJoinKind kind) {
    if (kind == GetJoinKind())
        return;
    Update([&] {
        StoreJoinKind(kind);
        for (TvqLink* const link : GetJoinLinks()) {
            link->outer_ = OuterSidesOf(kind);
            link->MarkChanged();
        }
        MarkChanged();
    });
}

// An item without a group gets an empty list, since the group pointer is part of the loop
// condition.
std::vector<TvqLink*> TvqDatasourceBase::GetJoinLinks() const {
    std::vector<TvqLink*> links;
    const TvqDatasourceGroup* const group = Group();
    for (int i = 0; group && i < group->GetLinkCount(); ++i) {
        TvqLink& link = group->GetLink(i);
        if (!link.InWhere() && &link.JoinGroup() == this)
            links.push_back(&link);
    }
    return links;
}

// Climbs from the item towards the top, so an item contains itself, and running out of groups
// means false.
bool TvqDatasourceBase::Contains(const TvqDatasourceBase& item) const {
    const TvqDatasourceBase* enclosing = &item;
    while (enclosing && enclosing != this)
        enclosing = enclosing->Group();
    return enclosing != nullptr;
}

std::vector<TvqDatasource*> TvqDatasourceBase::GetDatasources() {
    std::vector<TvqDatasource*> list;
    CollectDatasources(list);
    return list;
}

std::unique_ptr<TastNode> TvqDatasourceBase::CreateAST() const {
    TvqConditions conditions;
    for (const TvqLink* const link : GetJoinLinks())
        conditions.push_back(CloneNode(link->Condition()));
    auto source = CloneNode(*fromSource_);
    source->Fields.Clear();  // nothing is bound to a fragment, and every owner would copy them again
    // With no links the conjunction is null, so the clone gets no ON condition.
    source->JoinCondition = CreateConjunction(std::move(conditions));
    return source;
}
