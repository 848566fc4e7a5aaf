#pragma once

#include "querybuilder/ast/Events.h"
#include "querybuilder/ast/widgets/TreeViewBase.h"

class TvqMetadataObject;
class TvqQueryBuilder;

// The tree of the database's objects. One that is double-clicked, or dropped on a work area, joins the active SELECT.
class TvqTreeViewMetadata : public TvqTreeViewBase {
public:
    explicit TvqTreeViewMetadata(TvqQueryBuilder& builder);

    // The tree is rebuilt from the event loop, once for any number of calls, and not while it is hidden.
    void RefreshTree();
    // Null unless an object's node is selected.
    TvqMetadataObject* SelectedObject() const;
    void AddSelectedObjectAt(QPoint position);

protected:
    void showEvent(QShowEvent* event) override;
    // Enter and Insert add the focused object, as a double click does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RebuildIfStale();

    TvqQueryBuilder& builder_;
    bool stale_ = true;
    TvqSubscription containerChange_;
};
