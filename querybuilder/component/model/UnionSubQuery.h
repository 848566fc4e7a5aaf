#pragma once

#include "querybuilder/component/model/QueryBase.h"

class TastTokenIdentifier;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLSubQuerySelectExpression;
class TvqDatasourceBase;
class TvqDatasourceGroup;
class TvqLink;
class TvqMetadataObject;
class TvqSelectList;

// One SELECT: its datasources with their links, and its grid.
class TvqUnionSubQuery : public TvqQueryBase {
public:
    TvqUnionSubQuery(TvqUnionGroup& group, std::unique_ptr<TSQLSubQueryExpression> select);
    ~TvqUnionSubQuery() override;

    // Holds DISTINCT and the dialect's own clauses. Call MarkChanged after editing it.
    TSQLSubQuerySelectExpression& Template() const;
    TvqSelectList& SelectList() const { return *selectList_; }
    TvqDatasourceGroup& DatasourceGroup() const { return *datasourceGroup_; }
    std::vector<TvqDatasource*> GetDatasources() const;
    // Null unless the source belongs to this SELECT.
    TvqDatasource* DatasourceOf(const TSQLFromSource* source) const;
    // Those that a node uses, also inside its sub-queries, in FROM order.
    std::vector<TvqDatasource*> DatasourcesOf(const TastNode& node) const;
    TvqUnionSubQuery* GetFirstUnionSubQuery() const override { return const_cast<TvqUnionSubQuery*>(this); }
    // New links are written after ON; otherwise in WHERE.
    bool UseJoinClause() const { return useJoinClause_; }

    // These give null when OnBeforeAddDatasource refuses. The alias is made unique; at (0, 0) the window finds a free
    // place by itself.
    TvqDatasource* AddDatasourceFromSource(std::unique_ptr<TSQLFromSource> source, QPoint position = {},
                                           const QString& alias = {});
    TvqDatasource* AddDatasourceFromText(const QString& text, QPoint position = {}, const QString& alias = {});
    TvqDatasource* AddObjectByName(const QString& name, const QString& alias = {});
    TvqDatasource* AddObjectByQualifiedName(const TSQLQualifiedName& name, QPoint position = {},
                                            const QString& alias = {});
    TvqDatasource* AddMetadataObject(TvqMetadataObject& object, QPoint position = {}, const QString& alias = {});
    // Asks the user for the arguments; null also when the user cancels.
    TvqDatasource* AddProcedure(const QString& name, const QString& alias = {});
    TvqDatasource* AddDerivedTable();
    bool CanHaveDerivedTables() const;
    // A place for the datasource's window, whose size is known.
    QPoint FindFreePosition(const TvqDatasource& datasource) const;

    // Takes a bound condition that uses at least one of the datasources.
    TvqLink& CreateLink(std::unique_ptr<TSQLExpressionItem> condition, bool inWhere);
    TvqLink& CreateLinkFromFields(TvqDatasource& left, const TSQLQualifiedName& leftField,
                                  const TSQLQualifiedName& rightField, TvqDatasource& right);
    // Links the datasource to the others by the metadata's relations. Counts the relations and their pairs of fields.
    int CreateLinksFromRelations(TvqDatasource& datasource);
    TvqLink* FindLink(const TvqDatasource& left, const TSQLQualifiedName& leftField,
                      const TSQLQualifiedName& rightField, const TvqDatasource& right) const;

    // Both add a part at the end of the parent group and make it the active one.
    TvqUnionSubQuery& New();
    TvqUnionSubQuery& Copy();
    void MoveLeft() { Move(-1); }
    void MoveRight() { Move(1); }
    // Destroys the part, unless it is the only SELECT of its sub-query.
    void Remove();

    // Gives the source another alias when its name is one that a source in reach has: in this SELECT, in a query
    // around it or, for a source of this SELECT, in a query inside it. A column that names its source by a name of two
    // scopes would be read as the nearest one's.
    void MakeAliasUnique(TSQLFromSource& source) const;

    IvqUnionSubQueryControl* Page() const { return page_; }
    IvqUnionButtonControl* Button() const { return button_; }

protected:
    std::unique_ptr<TastNode> CreateAST() const override;
    void CollectScope(TastScope& scope, bool includeOwnSources) const override;
    TvqPopupMenu CreatePopupMenu(IvqControl* control) override;
    void DoCreateControls(IvqHost& host) override;
    bool IsControlVisible(const IvqControl& control) const override;
    void ForgetControls() override;

private:
    friend TvqLink;
    friend TvqUnionGroup;

    void Load();
    // Takes the conditions between two datasources out of a WHERE condition, and gives back the rest.
    std::unique_ptr<TSQLExpressionItem> LoadLinksFromWhere(std::unique_ptr<TSQLExpressionItem> where);
    bool IsLinkCandidate(TSQLExpressionItem& condition) const;
    // The item that a link between these joins into: the latest one, in the innermost group that holds them all.
    TvqDatasourceBase& FindJoinGroup(const std::vector<TvqDatasourceBase*>& items) const;
    void CopyOuterSides(TvqLink& link) const;
    void Move(int direction);
    void ProviderChanged();
    TvqPopupMenu CreateUnionMenuItems();

    std::unique_ptr<TvqDatasourceGroup> datasourceGroup_;
    std::unique_ptr<TvqSelectList> selectList_;
    bool useJoinClause_ = true;
    IvqUnionSubQueryControl* page_ = nullptr;
    IvqUnionButtonControl* button_ = nullptr;
    TvqSubscription providerChange_;
};
