/*
 * Binds the names in a query tree to their sources in one walk. The visitor keeps a stack of scope
 * levels: BeginVisit opens one for a statement, a SELECT, a table or a clause, and EndVisit binds
 * names and closes the level again. It also keeps a list of the WITH queries visible at that
 * point. The result depends on the order of the walk, so GetChildNodes rearranges the children: a
 * source has to be resolved and its fields loaded before any name looks for it.
 */
#include "querybuilder/ast/nodes/Fixup.h"

#include <ranges>
#include <unordered_set>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/FixupScopes.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/nodes/Functions.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/nodes/ReshapingClause.h"

namespace {

// The other nodes keep their order: moving c in a, b, c gives c, a, b. A node that is not in the
// list changes nothing, so optional clauses need no check.
void MoveToFront(std::vector<TastNode*>& nodes, const TastNode* node) {
    if (const auto found = std::ranges::find(nodes, node); found != nodes.end())
        std::rotate(nodes.begin(), found, found + 1);
}

void MoveToBack(std::vector<TastNode*>& nodes, const TastNode* node) {
    if (const auto found = std::ranges::find(nodes, node); found != nodes.end())
        std::rotate(found, found + 1, nodes.end());
}

// Whether the node is a part of a SELECT whose names mean the columns that a reshaping clause makes.
bool NamesReshapedColumns(const TastNode& node, const TastNode* parent) {
    const auto* const select = NodeAs<TSQLSubQuerySelectExpression>(parent);
    if (select && (&node == select->SelectList.get() || &node == select->OrderBy.get()))
        return HasReshapingClause(*select);
    return node.Is<TSQLReshapingClause>();
}

// Binds FROM objects to WITH queries or to the metadata, loads the fields of all sources, binds the names that use
// them, and describes the parameters.
class TvqPrepareAndFixupVisitor : public TastNodeVisitor {
public:
    TvqPrepareAndFixupVisitor(const TastScope& outer, const TSQLFromSource* unaliased) : withItems_(outer.WithItems) {
        scopes_.Unaliased = unaliased;
        // There is always a level to add sources to, even without an outer scope. A null in the
        // outer sources starts the next level inward: a, b, null, c gives one level with a and b
        // and one with c.
        scopes_.Levels.emplace_back();
        for (TSQLFromSource* const source : outer.FromSources) {
            if (source)
                scopes_.Levels.back().Sources.push_back(source);
            else
                scopes_.Levels.emplace_back();
        }
    }

    // A bound name has lost its qualifier, without which it could find another source this time.
    void Fixup(TastNode& root) {
        root.UnbindAll();
        Run(root);
    }

protected:
    void BeginVisit(TastNode& node, TastNode* parent) override {
        // The ON condition is the last child visited, so the source's other children are finished.
        // The source is added now because its own condition may name it.
        if (auto* const source = NodeAs<TSQLFromSource>(parent); source && &node == source->JoinCondition.get())
            AddSource(*source);

        if (node.Is<TSQLSubSelectStatement>()) {
            // Remembers the number of outer WITH queries. With one outside and two inside, the
            // list grows to three and EndVisit cuts it back to one.
            withCounts_.push_back(withItems_.size());
            const auto* const table = NodeAs<TSQLFromQuery>(parent);
            // A query in FROM cannot use the sources beside it unless it is LATERAL.
            scopes_.Levels.push_back({.Node = &node, .Closed = table && !table->Lateral});
        } else if (const auto* const select = NodeAs<TSQLSubQuerySelectExpression>(&node)) {
            // This has to run before the children are visited, because EndVisit looks each column
            // up in the set it fills.
            NoteAliasesInHaving(*select);
            scopes_.Levels.push_back({.Node = &node});
            if (const auto* const queries = NodeAs<TSQLSubQueryExpressions>(parent); queries && queries->GetCount() > 1)
                scopes_.Levels.back().InUnion = true;
        } else if (auto* const object = NodeAs<TSQLFromObject>(&node)) {
            // A column in a clause of the table itself is the table's, and is written as it stands.
            scopes_.Levels.push_back({.Node = &node, .Sources = {object}, .Binds = false});
        } else if (NamesReshapedColumns(node, parent)) {
            scopes_.Levels.push_back({.Node = &node, .Binds = false, .Closed = true});
        } else if (node.Is<TSQLOrderByClause>()) {
            BeginOrderBy(node, parent);
        }
    }

    // A query's sources are visited before its expressions, and a source before its ON condition.
    void GetChildNodes(TastNode& node, std::vector<TastNode*>& list) override {
        node.GetChildren(list);
        if (const auto* const statement = NodeAs<TSQLSubSelectStatement>(&node)) {
            MoveToFront(list, statement->WithClause.get());
            MoveToBack(list, statement->OrderBy.get());
        } else if (const auto* const select = NodeAs<TSQLSubQuerySelectExpression>(&node)) {
            MoveToFront(list, select->FromClause.get());
            MoveToBack(list, select->OrderBy.get());
        } else if (const auto* const source = NodeAs<TSQLFromSource>(&node)) {
            // The name of the source itself is taken out, or EndVisit would try to bind it as a
            // qualifier. AddSource binds it to the source instead.
            std::erase(list, source->GetOwnName());
            MoveToBack(list, source->JoinCondition.get());
        }
    }

    void EndVisit(TastNode& node, TastNode*) override {
        if (auto* const column = NodeAs<TSQLObjectColumn>(&node)) {
            if (!aliasesInHaving_.contains(column))
                scopes_.BindColumn(*column);
        } else if (auto* const name = NodeAs<TSQLDatabaseObject>(&node)) {
            if (!name->BoundSource)
                scopes_.BindQualifier(*name);
        } else if (auto* const source = NodeAs<TSQLFromSource>(&node)) {
            // A source with an ON condition was already added when that condition began, and a
            // second call would list it twice.
            if (!source->JoinCondition)
                AddSource(*source);
        } else if (auto* const select = NodeAs<TSQLSubQuerySelectExpression>(&node)) {
            // The select items are bound by now, so the result fields can be described for the
            // queries around this one.
            select->BuildResultFields();
        } else if (auto* const item = NodeAs<TSQLWithClauseItem>(&node)) {
            item->LoadFields();
            // A WITH query becomes visible only when it is finished, to later WITH queries and to
            // the statement that owns it.
            withItems_.push_back(item);
        } else if (node.Is<TSQLSubSelectStatement>()) {
            withItems_.resize(withCounts_.back());
            withCounts_.pop_back();
        } else {
            DescribeParameters(node);
        }
        // This comes last, because the binding above still needs the level that the node opened.
        LeaveLevelOf(node);
    }

private:
    void LeaveLevelOf(const TastNode& node) {
        // Most nodes open no level and pop nothing here. A table joined with ON has already lost
        // its level in AddSource, so the check also prevents a second pop.
        if (scopes_.Levels.back().Node == &node)
            scopes_.Levels.pop_back();
    }

    // Outside an aggregate, MySQL takes such a name for the select item even where a field has it too.
    void NoteAliasesInHaving(const TSQLSubQuerySelectExpression& select) {
        // With "SUM(x) AS total", the total in "HAVING total > 1" is noted and stays unbound,
        // while the one in "HAVING SUM(total) > 1" is left to be bound as a column. Sub-queries
        // are passed over, since they have scopes of their own.
        std::vector<TastNode*> open{select.HavingCondition.get()};
        while (!open.empty()) {
            const TastNode* const node = open.back();
            open.pop_back();
            const auto* const column = NodeAs<TSQLObjectColumn>(node);
            if (column && column->AsIdentifier() && select.HasAlias(*column->AsIdentifier()))
                aliasesInHaving_.insert(column);
            else if (node && !node->Is<TSQLExpressionAggregate>() && !node->Is<TSQLSubSelectStatement>())
                node->GetChildren(open);
        }
    }

    // The ORDER BY of a whole statement names its result columns, or those of its first query's sources.
    void BeginOrderBy(const TastNode& clause, const TastNode* parent) {
        // The first SELECT has closed its level by now, but its sources still belong to the tree,
        // so they can be listed again.
        if (const auto* const statement = NodeAs<TSQLSubSelectStatement>(parent)) {
            scopes_.Levels.push_back({.Node = &clause, .Binds = false});
            if (const TSQLSubQuerySelectExpression* const select = statement->GetFirstSelect();
                select && select->FromClause)
                scopes_.Levels.back().Sources = select->FromClause->GetAllSources();
        } else if (NodeAs<TSQLSubQuerySelectExpression>(parent)) {
            // No new level is opened: the flags change the level of the SELECT itself. That works
            // only because ORDER BY is its last child, so no other clause is visited with them.
            scopes_.Levels.back().AliasesFirst = true;
            scopes_.Levels.back().Binds = !scopes_.Levels.back().InUnion;
        }
    }

    // Runs once the source's own children are bound.
    void AddSource(TSQLFromSource& source) {
        // The members of a group have been added one by one as they were visited, so the group
        // would only repeat them.
        if (source.Is<TSQLFromGroup>())
            return;
        // A table must leave its own level first, or it would be added to that one instead of the
        // level of the query.
        LeaveLevelOf(source);
        if (auto* const object = NodeAs<TSQLFromObject>(&source); object && object->ObjectName)
            ResolveObject(*object);
        if (TSQLDatabaseObject* const name = source.GetOwnName())
            name->BoundSource = &source;
        // The fields come from the WITH query or the metadata object, so this has to follow
        // ResolveObject.
        source.Fields->Update([&] { source.LoadFields(); });
        scopes_.Levels.back().Sources.push_back(&source);
    }

    // Looks for a bare name first among the WITH queries, then among the alternate names, and last
    // by its full name in the metadata. When an alternate name matches, the full name replaces it
    // in the tree: "FROM Customers" for an object dbo.cust becomes "FROM dbo.cust".
    void ResolveObject(TSQLFromObject& source) const {
        TSQLDatabaseObject& name = *source.ObjectName;
        const TvqMetadataContainer* const container = source.Context().MetadataContainer();
        if (const TvqMetadataObject* const former = source.GetMetadataObject();
            former && !former->AltName().isEmpty()) {
            // A WITH query or an object of another schema may go by the same alternate name.
            if (former->Container() == container) {
                source.WithItem = nullptr;
                name.Assign(former->FullName());
                return;
            }
            // The object belongs to another container, so the name goes back to its alternate form
            // and is searched for again in the present one.
            name.Clear();
            name.AppendIdentifier(former->AltName(), false);
        }
        // A name with a qualifier or a link can mean neither a WITH query nor an alternate name.
        const TastTokenIdentifier* const bareName = name.LinkPart ? nullptr : name.AsIdentifier();
        source.WithItem = bareName ? FindWithItem(*bareName) : nullptr;
        // Clears the former object, so that a name that is no longer found does not keep old
        // metadata.
        source.SetMetadataObject(nullptr);
        if (source.WithItem || !container)
            return;
        TvqMetadataObject* const byAltName = bareName ? container->FindObjectByAltName(bareName->Text) : nullptr;
        if (byAltName)
            name.Assign(byAltName->FullName());
        source.SetMetadataObject(byAltName ? byAltName : container->FindObjectByName(name));
    }

    TSQLWithClauseItem* FindWithItem(const TastTokenIdentifier& name) const {
        // Searches from the newest to the oldest, so a WITH query of an inner statement hides one
        // with the same name further out.
        for (TSQLWithClauseItem* const item : withItems_ | std::views::reverse) {
            if (item->QueryName && name.Context().SameIdentifier(*item->QueryName, name))
                return item;
        }
        return nullptr;
    }

    TvqFixupScopes scopes_;
    std::unordered_set<const TSQLObjectColumn*> aliasesInHaving_;
    std::vector<TSQLWithClauseItem*> withItems_;
    // For each statement being visited, how many WITH queries were visible outside it.
    std::vector<size_t> withCounts_;
};

}  // namespace

void TastNode::PrepareAndFixup(const TastScope& scope) {
    TvqPrepareAndFixupVisitor(scope, nullptr).Fixup(*this);
}

// Binds an expression that stands outside a query: the given source is the only one in scope, and
// no WITH queries are visible.
void BindToSource(TastNode& expression, TSQLFromSource& source) {
    TvqPrepareAndFixupVisitor({.FromSources = {&source}}, &source).Fixup(expression);
}
