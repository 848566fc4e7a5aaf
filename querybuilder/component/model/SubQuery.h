#pragma once

#include "querybuilder/component/model/UnionGroup.h"

class TSQLSelectStatement;
class TSQLSubSelectStatement;

// A whole query with a tab of its own. Its ORDER BY is edited in the grid of its first SELECT.
class TvqSubQuery : public TvqUnionGroup {
public:
    TvqSubQuery(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent,
                std::unique_ptr<TSQLSubSelectStatement> statement);

    // Null for the root query.
    TvqSubQuery* ParentSubQuery() const;
    std::vector<TvqSubQuery*> ChildSubQueries() const;
    bool IsRoot() const { return ParentOwner() == nullptr; }
    TvqUnionGroup* ParentGroup() const override { return nullptr; }
    // Holds WITH and the dialect's own clauses. Call MarkChanged after editing it.
    TSQLSubSelectStatement& GetSubSelectStatement() const;

    // The SELECT whose page is shown.
    TvqUnionSubQuery* ActiveUnionSubQuery() const;
    void SetActiveUnionSubQuery(TvqUnionSubQuery& part);

    QString GetTabCaption() const;
    void SetCaption(const QString& text);
    IvqSubQueryControl* Tab() const { return tab_; }

protected:
    void Load();

    std::unique_ptr<TastNode> CreateAST() const override;
    void DoChanged() override;
    TvqPopupMenu CreatePopupMenu(IvqControl*) override { return {}; }
    void DoCreateControls(IvqHost& host) override;
    bool IsControlVisible(const IvqControl&) const override { return false; }
    void ControlsReady() override;
    void ForgetControls() override { tab_ = nullptr; }

private:
    friend class TvqQuery;
    friend class TvqSubSelectStatementProxy;
    friend TvqUnionSubQuery;

    // Null unless the union is one SELECT without brackets.
    TvqUnionSubQuery* GetOnlySelect() const;
    void LoadOrderBy();
    // Keeps what closes the whole union after its last SELECT, leaving out a SELECT about to go.
    void KeepUnionClosingLast(const TvqUnionSubQuery* leaving = nullptr);
    void ShowActiveUnionSubQuery();
    void UpdateTab();

    TWeakRef<TvqUnionSubQuery> activeUnionSubQuery_;
    // The SELECT that was written last in a union, and so holds the union's closing ORDER BY and row limit.
    TWeakRef<TvqUnionSubQuery> unionClosing_;
    QString caption_;
    // The parsed ORDER BY of a single SELECT stood in the statement, where it goes back to.
    bool ordersStatement_ = false;
    IvqSubQueryControl* tab_ = nullptr;
};

// The root of the model. It lives as long as its query builder.
class TvqQuery : public TvqSubQuery {
public:
    // Takes a bound statement.
    TvqQuery(TvqQueryBuilder& queryBuilder, std::unique_ptr<TSQLSelectStatement> statement);
    ~TvqQuery() override;

    // Replaces the content by that of another query, which is left empty.
    void TakeOver(TvqQuery& other);

protected:
    void DoChanged() override;
};

// Replaces the sub-selects inside the node by proxies, each of which owns a new sub-query of the owner.
void LoadSubQueries(TvqQueryBuilderControlOwner& owner, TastNode& node);
// The sub-queries that stand inside a node of the model, outermost only.
std::vector<TvqSubQuery*> CollectSubQueriesOf(const TastNode* node);
// One entry for each, which opens its tab.
void AddSubQueriesToMenu(TvqPopupMenu& menu, const std::vector<TvqSubQuery*>& subQueries);
QString ShortenSQLCaption(QString text);
