/*
 * Builds the tree of the query's structure and keeps its selection in step with the page on show.
 * RefreshTree throws all nodes away and rebuilds them from the model, carrying expansion,
 * selection and scroll position over by node key. Choosing a node leads to ShowObject, and
 * SelectNodeOf goes the other way, from an object to its node. Each of the three sets locked_
 * while it works, so that the signals and calls it causes do not start the opposite direction.
 */
#include "querybuilder/component/widgets/StructureTree.h"

#include <map>

#include <QScopedValueRollback>
#include <QScrollBar>

#include "querybuilder/ast/nodes/FromSource.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/Appearance.h"
#include "querybuilder/component/widgets/SelectListControl.h"

namespace {

// Every node in this tree is a TNode, which is what makes the static casts from QTreeWidgetItem
// valid.
struct TNode : QTreeWidgetItem {
    // A sub-query of several parts has two nodes: its own, and that of its union below it.
    using TKey = std::pair<const TvqQueryBuilderControlOwner*, bool>;

    TNode(QTreeWidgetItem& parent, TvqQueryBuilderControlOwner& object) : QTreeWidgetItem(&parent), Object(&object) {}

    // Identifies a node across a rebuild. The flag is true if the parent node stands for the same
    // object, so a sub-query with two parts has the key (query, false) for its own node and
    // (query, true) for the union node below it.
    TKey Key() const { return {Object.Get(), parent() && static_cast<TNode*>(parent())->Object == Object.Get()}; }

    TWeakRef<TvqQueryBuilderControlOwner> Object;
};

// Lists parents before their children, an order that SelectNodeOf relies on.
std::vector<TNode*> NodesOf(QTreeWidget& tree) {
    std::vector<TNode*> nodes;
    for (QTreeWidgetItemIterator node(&tree); *node; ++node)
        nodes.push_back(static_cast<TNode*>(*node));
    return nodes;
}

// Accepts null, so it can take the first of an empty selection.
TvqQueryBuilderControlOwner* ObjectOf(QTreeWidgetItem* node) {
    return node ? static_cast<TNode*>(node)->Object.Get() : nullptr;
}

class TNodeBuilder {
public:
    explicit TNodeBuilder(const TvqTreeOptions& options) : options_(options) {}

    void AddSubQuery(QTreeWidgetItem& parent, TvqSubQuery& subQuery) const {
        TNode& node = AddQueryNode(parent, subQuery, subQuery.GetTabCaption());
        // A sub-query that is a single SELECT shows its fields and sources directly under its own
        // node. If it has several parts, or its only part is a bracketed group, a union node for
        // the same object comes in between.
        auto* const only =
            subQuery.GetPartCount() == 1 ? dynamic_cast<TvqUnionSubQuery*>(&subQuery.GetPart(0)) : nullptr;
        only ? AddContent(node, *only) : AddGroup(node, subQuery, options_.UnionsNodeText);
        for (TvqSubQuery* const child : subQuery.ChildSubQueries())
            AddSubQuery(node, *child);
    }

private:
    TNode& Add(QTreeWidgetItem& parent, TvqQueryBuilderControlOwner& object, const QString& caption, int image,
               bool expanded = false) const {
        auto* const node = new TNode(parent, object);
        node->setText(0, caption);
        node->setIcon(0, ImageOf(options_.ImageList, image));
        node->setExpanded(expanded);
        return *node;
    }

    TNode& AddQueryNode(QTreeWidgetItem& parent, TvqQueryBase& query, const QString& caption) const {
        return Add(parent, query, caption, options_.QueriesImageIndex, options_.ExpandQueryNodes);
    }

    void AddGroup(TNode& parent, TvqUnionGroup& group, const QString& caption) const {
        TNode& node = AddQueryNode(parent, group, caption);
        // A SELECT gets a node with its SQL as caption and its content below. Any other part is a
        // nested group and recurses: "A union (B union C)" yields a node for A and a "()" node
        // that holds B and C.
        for (int i = 0; i < group.GetPartCount(); ++i) {
            if (auto* const select = dynamic_cast<TvqUnionSubQuery*>(&group.GetPart(i)))
                AddContent(AddQueryNode(node, *select, select->GetSQL(select->SQLContext().PlainBuilder())), *select);
            else
                AddGroup(node, static_cast<TvqUnionGroup&>(group.GetPart(i)), "()");
        }
    }

    void AddContent(TNode& parent, const TvqUnionSubQuery& select) const {
        if (options_.ShowFields) {
            TvqSelectList& list = select.SelectList();
            TNode& node =
                Add(parent, list, options_.FieldsNodeText, options_.FieldsImageIndex, options_.ExpandFieldsNodes);
            for (int i = 0; i < list.GetItemCount(); ++i) {
                // Items that are not output are left out, yet the fields node itself appears even
                // if it stays empty. The sources node below is added only when there is a source.
                if (TvqSelectItem& item = list.GetItem(i); item.Output())
                    Add(node, item, item.GetExpressionText(), options_.FieldImageIndex);
            }
        }
        if (options_.ShowFrom && select.DatasourceGroup().GetItemCount() > 0) {
            TNode& node = Add(parent, select.DatasourceGroup(), options_.FromNodeText, options_.FromImageIndex,
                              options_.ExpandFromNodes);
            for (TvqDatasource* const datasource : select.GetDatasources())
                Add(node, *datasource, SourceText(datasource->FromSource()), options_.FromObjImageIndex);
        }
    }

    static QString SourceText(const TSQLFromSource& source) {
        return source.Context().PlainBuilder().Build([&](TSQLWriter out) {
            source.BuildSource(out);
            source.BuildAlias(out);
        });
    }

    const TvqTreeOptions& options_;
};

}  // namespace

TvqTreeViewQueryStructure::TvqTreeViewQueryStructure(TvqQueryBuilder& builder) : builder_(builder) {
    setObjectName("StructureTree");
    // A double click opens the properties instead, so it must not fold the node as well.
    setExpandsOnDoubleClick(false);
    Connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // value(0) yields null when nothing is selected, and then no page is changed.
        if (auto* const object = locked_ ? nullptr : ObjectOf(selectedItems().value(0)))
            ShowObject(*object);
    });
    Connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        // Posted, since the dialog's changes replace the node that the tree is still working on.
        Post(this, [object = TWeakRef(ObjectOf(node))] {
            // The object may have been destroyed between the double click and this posted call.
            if (object)
                object->ShowProperties();
        });
    });
}

void TvqTreeViewQueryStructure::RefreshTree() {
    if (!builder_.TreeOptions.TreeVisible)
        return;
    // Clearing the tree and restoring the selection both emit selection changes, which must not
    // switch the page.
    const QScopedValueRollback lock(locked_, true);
    std::map<TNode::TKey, bool> expanded;
    std::optional<TNode::TKey> selected;
    for (const TNode* const node : NodesOf(*this)) {
        // Only nodes with children are remembered, so a leaf that gains children later starts with
        // the expansion set in the options.
        if (node->childCount() > 0)
            expanded[node->Key()] = node->isExpanded();
        if (node->isSelected())
            selected = node->Key();
    }
    const int position = verticalScrollBar()->value();

    clear();
    TNodeBuilder(builder_.TreeOptions).AddSubQuery(*invisibleRootItem(), builder_.Query());
    // Done before the saved states are applied, so a top node that the user had collapsed is
    // collapsed again.
    topLevelItem(0)->setExpanded(true);
    for (TNode* const node : NodesOf(*this)) {
        if (const auto state = expanded.find(node->Key()); state != expanded.end())
            node->setExpanded(state->second);
        if (node->Key() == selected)
            node->setSelected(true);
    }
    // The layout is otherwise delayed, and the scroll bar would cut the old position down to a
    // range that does not yet fit the new nodes.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(position);
}

void TvqTreeViewQueryStructure::SelectNodeOf(const TvqQueryBuilderControlOwner& object) {
    if (locked_)
        return;
    const QScopedValueRollback lock(locked_, true);
    const std::vector<TNode*> nodes = NodesOf(*this);
    // Climbs from the object to its owners until one has a node. An item that is not output has
    // none, for example, so the search goes on with its owner. For a sub-query with two nodes the
    // first match is its own node, not the union below it.
    for (const auto* owner = &object; owner; owner = owner->ParentOwner()) {
        if (const auto node = std::ranges::find(nodes, owner, ObjectOf); node != nodes.end())
            return setCurrentItem(*node);
    }
}

void TvqTreeViewQueryStructure::ShowObject(TvqQueryBuilderControlOwner& object) {
    // Activating a page may report back through SelectNodeOf, which then returns at once and
    // leaves the chosen node selected. The previous value is restored at the end, so nested
    // locking works.
    const QScopedValueRollback lock(locked_, true);
    // Tested before the groups, because a sub-query is itself a TvqUnionGroup and would otherwise
    // be ignored below.
    if (auto* const subQuery = dynamic_cast<TvqSubQuery*>(&object))
        return builder_.SetActiveSubQuery(*subQuery);
    if (dynamic_cast<TvqUnionGroup*>(&object) || dynamic_cast<TvqDatasourceGroup*>(&object))
        return;
    TvqUnionSubQuery& select = *object.Enclosing<TvqUnionSubQuery>();
    // What is left lies within one SELECT or is that SELECT. Its sub-query is activated first,
    // then the SELECT in it.
    builder_.SetActiveSubQuery(select.SubQuery());
    select.SubQuery().SetActiveUnionSubQuery(select);
    auto* const grid = static_cast<TvqQueryBuilderSelectListControl*>(select.SelectList().Grid());
    // The grid's rows follow the order of the select list, so the item's index serves as the row.
    if (const auto* const item = dynamic_cast<TvqSelectItem*>(&object); item && grid)
        grid->setCurrentCell(select.SelectList().IndexOf(*item), 1);
}
