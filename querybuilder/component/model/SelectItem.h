#pragma once

#include <QStringList>

#include "querybuilder/component/model/ControlOwner.h"

class TSQLExpressionAggregate;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLOrderByItem;
class TSQLSelectItem;
class TSQLSelectItemExpression;
struct TvqAggregateChoice;
class TvqSelectList;
enum class TSQLCallQuantifier;
enum class TSQLNullsOrder;

enum class TvqSortType { None, Ascending, Descending };
// The clause that a row's criteria go to. A row is undecided only while a query loads.
enum class TvqConditionType { Undecided, Where, Having };

[[noreturn]] void RaiseNotSelectable();

// One row of the grid: an expression, and what the query does with it. The text setters read what the user typed into
// a cell, and do nothing while the grid re-reads the model. A row left without an expression may be destroyed.
class TvqSelectItem : public TvqQueryBuilderControlOwner {
public:
    explicit TvqSelectItem(TvqSelectList& list);
    ~TvqSelectItem() override;

    TvqSelectList& SelectList() const { return list_; }

    // An expression, or the select item of a "*" or "alias.*" row; null for an empty row.
    const TastNode* Expression() const { return expression_.get(); }
    bool IsExpressionItem() const;
    QString GetExpressionText() const;
    void SetExpressionText(const QString& text);
    // In a SELECT that a clause such as MODEL reshapes, the expressions name the clause's columns, not a source's.
    bool NamesReshapedColumns() const;
    // Without a name, the row becomes the datasource's asterisk.
    void SetField(TvqDatasource& datasource, const TSQLQualifiedName* fieldName);
    // For a row that is one column, or one source's asterisk, without an aggregate; else null.
    TSQLFromSource* BoundSource() const;
    const TSQLQualifiedName* FieldName() const;
    bool IsField(const TvqDatasource& datasource, const TSQLQualifiedName* fieldName) const;
    void Clear();

    bool CanBeOutput() const;
    bool Output() const { return output_; }
    // Raises for a row that cannot be output.
    void SetOutput(bool value);
    // For the check box: in a query that groups, a row that is switched on groups too.
    void SetOutputEx(bool value);

    bool CanHaveAlias() const { return CanBeSorted(); }
    QString GetAliasText() const;
    void SetAlias(const QString& text);

    const TSQLExpressionAggregate* Aggregate() const { return aggregate_.get(); }
    bool HasAggregate() const;
    QString GetAggregateText() const;
    void SetAggregate(std::unique_ptr<TSQLExpressionAggregate> aggregate);
    void SetAggregateByText(const QString& text);
    void SetDistinctKind(TSQLCallQuantifier kind);
    QStringList GetAggregatePickList() const;

    bool Grouping() const { return grouping_; }
    void SetGrouping(bool value);
    QString GetGroupingTypeText() const;
    void SetGroupingTypeText(const QString& text);
    QStringList GetGroupingPickList() const;

    bool CanBeSorted() const;
    TvqSortType SortType() const;
    TSQLNullsOrder NullsOrder() const;
    void SetSortType(TvqSortType value);
    QString GetSortTypeText() const;
    void SetSortTypeText(const QString& text);
    QString GetSortOrderText() const;
    void SetSortOrderText(const QString& text);

    bool CanHaveCriteria() const;
    TvqConditionType ConditionType() const { return conditionType_; }
    void SetConditionType(TvqConditionType value);
    // Up to the last column that has one.
    int GetCriterionCount() const { return static_cast<int>(criteria_.size()); }
    // A condition without its left operand, or null.
    const TSQLExpressionItem* GetCriterion(int index) const;
    QString GetCriterionText(int index) const;
    // Takes a bound node, or null.
    void SetCriterion(int index, std::unique_ptr<TSQLExpressionItem> criterion);
    void SetCriterionText(int index, const QString& text);

    // The row menu's commands. They do nothing where CanMoveUp is false, or on the trailing empty row.
    bool IsLast() const;
    bool CanMoveUp() const;
    void MoveUp();
    void MoveDown();
    void InsertEmptyItem();
    void Remove();

protected:
    std::unique_ptr<TastNode> CreateAST() const override;
    void DoChanged() override;
    TvqPopupMenu CreatePopupMenu(IvqControl* control) override;

private:
    friend TvqSelectList;
    friend class TvqSelectListLoader;

    // The expression inside its aggregate; null for an empty row or a bare asterisk.
    std::unique_ptr<TSQLExpressionItem> CreateValue() const;
    std::unique_ptr<TSQLExpressionItem> CreateCondition(int index) const;
    // Both take bound nodes. The second keeps the item's alias.
    void SetExpression(std::unique_ptr<TastNode> expression);
    void SetSelectItem(std::unique_ptr<TSQLSelectItem> item);
    // Makes a row of an aggregate call into one of its argument with that aggregate.
    void SplitAggregate();
    std::vector<TvqAggregateChoice> GetAllowedAggregates() const;
    void DropUnfitAggregate();
    // For a row whose criteria now go to HAVING.
    void MoveToHaving();
    bool IsValue() const;
    bool AcceptsText() const;
    // Drops the criteria that use the source. True when the row itself does.
    bool RemoveReferencesTo(const TSQLFromSource& source);
    void Edit(const std::function<void()>& changes);

    TvqSelectList& list_;
    std::unique_ptr<TastNode> expression_;
    std::unique_ptr<TSQLSelectItemExpression> template_;  // holds the alias
    std::unique_ptr<TSQLExpressionAggregate> aggregate_;  // without its argument
    std::unique_ptr<TSQLOrderByItem> orderBy_;            // without its expression; null unless the row sorts
    std::vector<std::unique_ptr<TSQLExpressionItem>> criteria_;
    TvqConditionType conditionType_ = TvqConditionType::Where;
    bool output_ = false;
    bool grouping_ = false;
    bool sortsByPlace_ = false;  // the parsed key was the row's place in the result
};
