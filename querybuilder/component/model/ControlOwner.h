#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/system/WeakRef.h"
#include "querybuilder/ast/Events.h"
#include "querybuilder/component/model/Controls.h"
#include "querybuilder/component/model/PopupMenu.h"

class IvqHost;
class TastNode;
struct TastScope;
class TSQLBuilder;
class TvqBaseSQLContext;
class TvqBaseSyntaxProvider;
class TvqDatasource;
class TvqQueryBuilder;
class TvqSubQuery;

// The base of every object of the query model. The objects form one tree, in which each builds and caches a fragment of
// the query's syntax tree and drives the controls that show it. Changes are collected while any object of the tree is
// inside an update, and are then processed once, children before their parents.
class TvqQueryBuilderControlOwner : public TReferable {
public:
    TvqQueryBuilderControlOwner(const TvqQueryBuilderControlOwner&) = delete;
    TvqQueryBuilderControlOwner& operator=(const TvqQueryBuilderControlOwner&) = delete;
    virtual ~TvqQueryBuilderControlOwner();

    TvqQueryBuilder& QueryBuilder() const { return queryBuilder_; }
    TvqBaseSQLContext& SQLContext() const;
    // Null for the root query.
    TvqQueryBuilderControlOwner* ParentOwner() const { return parent_; }
    const std::vector<TvqQueryBuilderControlOwner*>& Children() const { return children_; }

    // The nearest T among this object and its owners, or null.
    template <typename T>
    T* Enclosing() const {
        for (auto* object = const_cast<TvqQueryBuilderControlOwner*>(this); object; object = object->parent_) {
            if (auto* const found = dynamic_cast<T*>(object))
                return found;
        }
        return nullptr;
    }

    // Runs the changes as one update of the whole tree. Processing may destroy objects, this one included.
    void Update(const std::function<void()>& changes);
    bool IsUpdating() const { return Root().updateCount_ > 0; }
    void MarkChanged();
    // For a change that shows in the text of every object below, such as a new alias.
    void MarkChangedDeep();

    // The cached fragment; null when the object writes nothing.
    const TastNode* GetAST() const;
    // Drops the cached fragments of this object and its owners without reporting a change.
    void InvalidateAST();
    QString GetSQL(TSQLBuilder& builder) const;

    // The WITH queries and FROM sources that this object's expressions see.
    TastScope GetScope() const;
    // Binds a parsed or built node to that scope.
    void PrepareNode(TastNode& node) const;

    bool ControlsCreated() const { return controlsCreated_; }
    // Of this object and all below it. They need a host; the owner's controls must exist.
    void CreateControls();
    void DestroyControls();
    void UpdateControls();

    // The context menu for one of the object's controls, after the query builder's OnValidatePopupMenu.
    TvqPopupMenu FillPopupMenu(IvqControl* control);
    bool HasProperties() const;
    void ShowProperties();

    // The object has been taken out of the query and is about to be destroyed.
    bool IsRetired() const { return retired_; }

    // Fires when the object is taken out of the query, while it is still whole.
    TvqNotificationEvent DestroyEvent;

protected:
    TvqQueryBuilderControlOwner(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent);

    const TvqBaseSyntaxProvider* Dialect() const;
    // The dialect's answer, or the given one without a dialect.
    bool Supports(bool (TvqBaseSyntaxProvider::*capability)() const, bool withoutDialect = false) const;

    TvqMenuItem PropertiesMenuItem();

    // An object's owner calls these: to hand it to another owner, and just before destroying it.
    static void SetParentOwner(TvqQueryBuilderControlOwner& object, TvqQueryBuilderControlOwner* parent);
    static void Retire(TvqQueryBuilderControlOwner& object);
    // Gives a new object its controls when its owner has them.
    static void CreateControlsOf(TvqQueryBuilderControlOwner& object);
    // Takes away whatever in and below the object refers to the datasource.
    static void RemoveDatasourceEverywhere(TvqQueryBuilderControlOwner& object, const TvqDatasource& datasource);

    template <typename T>
    T* AddControl(T& control) {
        controls_.push_back(&control);
        return &control;
    }

    virtual std::unique_ptr<TastNode> CreateAST() const;
    // Runs once for each batch of changes in or below the object.
    virtual void DoChanged() {}
    virtual void CollectScope(TastScope& scope, bool includeOwnSources) const;
    virtual void RemoveDatasourceReferences(const TvqDatasource&) {}
    virtual TvqPopupMenu CreatePopupMenu(IvqControl*) { return {}; }

    // Asks the host for each control and passes it to AddControl.
    virtual void DoCreateControls(IvqHost&) {}
    virtual bool IsControlVisible(const IvqControl&) const { return true; }
    // The controls of the object and of all below it exist.
    virtual void ControlsReady() {}
    // Forgets the pointers that AddControl gave.
    virtual void ForgetControls() {}

private:
    TvqQueryBuilderControlOwner& Root() const;
    void EndUpdate();
    void ProcessChanges();
    void ReleaseControls();
    void ForEachObject(const std::function<void(TvqQueryBuilderControlOwner&)>& visit);

    TvqQueryBuilder& queryBuilder_;
    TvqQueryBuilderControlOwner* parent_ = nullptr;
    std::vector<TvqQueryBuilderControlOwner*> children_;  // each is owned by a member of the derived class
    std::vector<IvqControl*> controls_;
    mutable std::unique_ptr<TastNode> cachedAST_;
    int updateCount_ = 0;  // the root's counts for the whole tree
    bool changed_ = false;
    bool controlsCreated_ = false;
    bool retired_ = false;
};
