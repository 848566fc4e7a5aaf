/*
 * Keeps the tree of query model objects and moves changes, cached syntax fragments and controls
 * through it. A change clears the cached fragments and sets the changed flags from the object up
 * to the root; when the outermost update ends, the root works the flags off, children first, and
 * calls DoChanged. Controls are created from an owner downwards and released from the children
 * upwards. Owners attach objects with SetParentOwner and call Retire before they destroy them.
 */
#include "querybuilder/component/model/ControlOwner.h"

#include <algorithm>
#include <utility>

#include <QScopeGuard>

#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/Node.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/QueryBuilder.h"

TvqQueryBuilderControlOwner::TvqQueryBuilderControlOwner(TvqQueryBuilder& queryBuilder,
                                                         TvqQueryBuilderControlOwner* parent)
    : queryBuilder_(queryBuilder) {
    SetParentOwner(*this, parent);
}

// The tree does not own the children, so they are cut loose here rather than destroyed. A child
// that outlives this object would otherwise reach into a dead list when its own destructor calls
// SetParentOwner.
TvqQueryBuilderControlOwner::~TvqQueryBuilderControlOwner() {
    // A sub-query deep inside a node may go later than its owner.
    for (auto* const child : children_)
        child->parent_ = nullptr;
    SetParentOwner(*this, nullptr);
}

TvqBaseSQLContext& TvqQueryBuilderControlOwner::SQLContext() const {
    return queryBuilder_.SQLContext();
}

const TvqBaseSyntaxProvider* TvqQueryBuilderControlOwner::Dialect() const {
    return queryBuilder_.SyntaxProvider();
}

bool TvqQueryBuilderControlOwner::Supports(bool (TvqBaseSyntaxProvider::*capability)() const,
                                           bool withoutDialect) const {
    return Dialect() ? (Dialect()->*capability)() : withoutDialect;
}

TvqQueryBuilderControlOwner& TvqQueryBuilderControlOwner::Root() const {
    auto* object = const_cast<TvqQueryBuilderControlOwner*>(this);
    while (object->parent_)
        object = object->parent_;
    return *object;
}

void TvqQueryBuilderControlOwner::SetParentOwner(TvqQueryBuilderControlOwner& object,
                                                 TvqQueryBuilderControlOwner* parent) {
    // Naming the present parent again must not move the child: detaching and attaching would put
    // it at the end of the list.
    if (object.parent_ == parent)
        return;
    if (object.parent_)
        std::erase(object.parent_->children_, &object);
    object.parent_ = parent;
    if (parent)
        parent->children_.push_back(&object);
}

void TvqQueryBuilderControlOwner::ForEachObject(const std::function<void(TvqQueryBuilderControlOwner&)>& visit) {
    visit(*this);
    // Counting by index allows a visit to add children, which could invalidate an iterator.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->ForEachObject(visit);
}

void TvqQueryBuilderControlOwner::Retire(TvqQueryBuilderControlOwner& object) {
    if (object.retired_)
        return;
    // The whole branch is marked before the first DestroyEvent fires, so a listener sees IsRetired
    // on every object in it. The flag also makes a second call do nothing and keeps
    // ReleaseControls from calling DetachOwner.
    object.ForEachObject([](auto& each) { each.retired_ = true; });
    object.ForEachObject([](auto& each) { each.DestroyEvent.Notify(); });
    object.DestroyControls();
}

void TvqQueryBuilderControlOwner::RemoveDatasourceEverywhere(TvqQueryBuilderControlOwner& object,
                                                             const TvqDatasource& datasource) {
    object.ForEachObject([&](auto& each) { each.RemoveDatasourceReferences(datasource); });
    object.MarkChangedDeep();
}

void TvqQueryBuilderControlOwner::Update(const std::function<void()>& changes) {
    // The root is found before the changes run, because they may take this object out of the tree
    // or destroy it, and the count must drop on the same root that raised it.
    TvqQueryBuilderControlOwner& root = Root();
    ++root.updateCount_;
    try {
        changes();
    } catch (...) {
        // Changes made before the exception are still processed, and the count still goes down,
        // before the exception goes on to the caller.
        root.EndUpdate();
        throw;
    }
    root.EndUpdate();
}

// The update lasts while the changes are processed, so that those made meanwhile join the same pass.
void TvqQueryBuilderControlOwner::EndUpdate() {
    // The count stays at 1 during ProcessChanges. An update started meanwhile raises it to 2, and
    // its end sees 2 and leaves its changes to the loop already running. The guard lowers the
    // count even when processing throws.
    const auto release = qScopeGuard([&] { --updateCount_; });
    if (updateCount_ == 1 && !retired_)
        ProcessChanges();
}

void TvqQueryBuilderControlOwner::ProcessChanges() {
    while (changed_) {
        // A child may add, move or remove its siblings.
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->ProcessChanges();
        // Processing one child may mark another, so the object waits until no child is marked. Its
        // own flag is cleared before DoChanged, so that a change made in there brings another
        // round; a DoChanged that marks its object every time would never end.
        if (std::ranges::none_of(children_, &TvqQueryBuilderControlOwner::changed_)) {
            changed_ = false;
            DoChanged();
        }
    }
}

void TvqQueryBuilderControlOwner::MarkChanged() {
    Update([&] {
        InvalidateAST();
        // ProcessChanges enters an object only when its flag is set, so the owners up to the root
        // must carry it too.
        for (auto* object = this; object; object = object->parent_)
            object->changed_ = true;
    });
}

void TvqQueryBuilderControlOwner::MarkChangedDeep() {
    ForEachObject([](auto& each) {
        each.cachedAST_.reset();
        each.changed_ = true;
    });
    // Comes last because, outside an update, this call starts the processing, and by then the
    // flags below must be set.
    MarkChanged();
}

void TvqQueryBuilderControlOwner::InvalidateAST() {
    for (auto* object = this; object; object = object->parent_)
        object->cachedAST_.reset();
}

std::unique_ptr<TastNode> TvqQueryBuilderControlOwner::CreateAST() const {
    return nullptr;
}

const TastNode* TvqQueryBuilderControlOwner::GetAST() const {
    // A null result is not remembered: an object that writes nothing has CreateAST called again
    // each time.
    if (!cachedAST_)
        cachedAST_ = CreateAST();
    return cachedAST_.get();
}

QString TvqQueryBuilderControlOwner::GetSQL(TSQLBuilder& builder) const {
    const TastNode* const fragment = GetAST();
    return fragment ? GetNodeSQL(*fragment, builder) : QString();
}

// An object without sources of its own adds nothing and passes the question up to its owner.
void TvqQueryBuilderControlOwner::CollectScope(TastScope& scope, bool includeOwnSources) const {
    if (parent_)
        parent_->CollectScope(scope, includeOwnSources);
}

TastScope TvqQueryBuilderControlOwner::GetScope() const {
    TastScope scope;
    CollectScope(scope, true);
    return scope;
}

void TvqQueryBuilderControlOwner::PrepareNode(TastNode& node) const {
    node.PrepareAndFixup(GetScope());
}

// When the owner has no controls yet, nothing is lost: its own CreateControls later descends to
// this object.
void TvqQueryBuilderControlOwner::CreateControlsOf(TvqQueryBuilderControlOwner& object) {
    if (object.parent_ && object.parent_->controlsCreated_)
        object.CreateControls();
}

void TvqQueryBuilderControlOwner::CreateControls() {
    IvqHost* const host = queryBuilder_.Host();
    if (!host || controlsCreated_)
        return;
    DoCreateControls(*host);
    // Set before the notifications, so that an object added by a handler gets its controls through
    // CreateControlsOf. The loop over the children may then meet it again, and the check at the
    // top makes that harmless.
    controlsCreated_ = true;
    for (IvqControl* const control : controls_) {
        control->AttachOwner();
        control->OwnerChanged();
        Fire(queryBuilder_.OnAfterCreateControl, *this, *control);
        if (IsControlVisible(*control))
            control->ShowControl(true);
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->CreateControls();
    ControlsReady();
}

void TvqQueryBuilderControlOwner::DestroyControls() {
    if (!controlsCreated_)
        return;
    for (size_t i = children_.size(); i-- > 0;)
        children_[i]->DestroyControls();
    ReleaseControls();
}

void TvqQueryBuilderControlOwner::ReleaseControls() {
    const std::vector<IvqControl*> controls = std::exchange(controls_, {});
    for (IvqControl* const control : controls) {
        Fire(queryBuilder_.OnBeforeDestroyControl, *this, *control);
        if (!retired_)
            control->DetachOwner();
    }
    controlsCreated_ = false;
    // Runs while the controls still exist, since an override may read from them: TvqDatasource
    // saves its window's bounds here. The local list keeps the pointers for the release that
    // follows.
    ForgetControls();
    for (IvqControl* const control : controls) {
        control->ShowControl(false);
        queryBuilder_.Host()->ReleaseControl(*control);
    }
}

void TvqQueryBuilderControlOwner::UpdateControls() {
    ForEachObject([](auto& each) {
        for (IvqControl* const control : each.controls_)
            control->OwnerChanged();
    });
}

TvqPopupMenu TvqQueryBuilderControlOwner::FillPopupMenu(IvqControl* control) {
    TvqPopupMenu menu = CreatePopupMenu(control);
    if (!menu.empty())
        Fire(queryBuilder_.OnValidatePopupMenu, *this, control, menu);
    return menu;
}

TvqMenuItem TvqQueryBuilderControlOwner::PropertiesMenuItem() {
    return {.Caption = Localized("vqQBEdit", "Properties..."),
            .OnClick = [this] { ShowProperties(); },
            .Enabled = HasProperties(),
            .Default = true};
}

bool TvqQueryBuilderControlOwner::HasProperties() const {
    return Dialect() && queryBuilder_.Host() && queryBuilder_.Host()->HasPropertiesForm(*this);
}

void TvqQueryBuilderControlOwner::ShowProperties() {
    if (!Dialect() || !Allows(queryBuilder_.OnBeforePropertiesDialog, *this) || !HasProperties())
        return;
    // The update may destroy this object, so the closing event fires only if the weak reference
    // still holds.
    const TWeakRef<TvqQueryBuilderControlOwner> self = this;
    Update([&] {
        if (queryBuilder_.Host()->ExecutePropertiesForm(*this))
            MarkChanged();
    });
    if (self)
        Fire(queryBuilder_.OnAfterPropertiesDialog, *this);
}
