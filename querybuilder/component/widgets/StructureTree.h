#pragma once

#include "querybuilder/ast/widgets/TreeViewBase.h"

class TvqQueryBuilder;
class TvqQueryBuilderControlOwner;

// The tree of the query's sub-queries and SELECTs with their fields and sources. Choosing a node shows its page.
class TvqTreeViewQueryStructure : public TvqTreeViewBase {
public:
    explicit TvqTreeViewQueryStructure(TvqQueryBuilder& builder);

    // Nodes whose objects live on stay expanded and selected as they were.
    void RefreshTree();
    // Selects the object's node, or that of its nearest owner that has one.
    void SelectNodeOf(const TvqQueryBuilderControlOwner& object);

private:
    void ShowObject(TvqQueryBuilderControlOwner& object);

    TvqQueryBuilder& builder_;
    bool locked_ = false;  // the tree and the pages do not follow each other
};
