#pragma once

#include <utility>

#include "querybuilder/component/model/ControlOwner.h"
#include "querybuilder/component/model/JoinKind.h"

class TSQLExpressionItem;
class TSQLObjectColumn;
class TvqDatasourceBase;
class TvqDatasourceGroup;
class TvqUnionSubQuery;
enum class TvqCardinality;

// A join condition, written after ON or as an operand of WHERE. A simple link compares one column of a datasource with
// one column of another; any other keeps its condition whole and is drawn between two of the windows.
class TvqLink : public TvqQueryBuilderControlOwner {
public:
    TvqLink(TvqDatasourceGroup& group, TvqDatasourceBase& joinGroup, bool inWhere);
    ~TvqLink() override;

    TvqDatasourceGroup& Group() const;
    TvqUnionSubQuery& UnionSubQuery() const;
    // The item of the group that the link joins to those before it; in WHERE, the later of its datasources.
    TvqDatasourceBase& JoinGroup() const { return *joinGroup_; }
    bool InWhere() const { return inWhere_; }
    bool IsSimple() const { return leftField_ != nullptr; }
    // Made since the joins were last rebuilt.
    bool IsNew() const { return isNew_; }

    const TSQLExpressionItem& Condition() const { return *condition_; }
    // Takes a parsed condition and binds it.
    void SetCondition(std::unique_ptr<TSQLExpressionItem> condition);
    // The datasources of this SELECT that the condition uses, also inside its sub-queries.
    std::vector<TvqDatasource*> ReferencedDatasources() const;

    // The ends of the line. The left one is null when nothing stands before JoinGroup.
    TvqDatasource* LeftDatasource() const;
    TvqDatasource* RightDatasource() const;
    // Null unless the link is simple.
    const TSQLQualifiedName* LeftField() const;
    const TSQLQualifiedName* RightField() const;
    // From the metadata's relation between the two fields, if there is one.
    TvqCardinality LeftCardinality() const { return FindCardinalities().first; }
    TvqCardinality RightCardinality() const { return FindCardinalities().second; }

    bool AllFromLeft() const { return outer_.Left; }
    bool AllFromRight() const { return outer_.Right; }
    void SetAllFromLeft(bool value);
    void SetAllFromRight(bool value);
    // Whether the dialect can write this link, where it stands, as an outer join.
    bool CanBeOuter() const;
    // Inner, Left, Right or Full. All links of one ON condition share the kind.
    void SetJoinKind(TvqJoinKind kind);

    IvqLinkControl* Control() const { return control_; }
    // Destroys the link.
    void Remove();

protected:
    void DoChanged() override { RefreshControl(); }
    TvqPopupMenu CreatePopupMenu(IvqControl* control) override;
    void DoCreateControls(IvqHost& host) override;
    void ForgetControls() override { control_ = nullptr; }

private:
    friend TvqDatasourceBase;
    friend TvqDatasourceGroup;
    friend class TvqJoinOrder;
    friend TvqUnionSubQuery;

    void Load(std::unique_ptr<TSQLExpressionItem> condition);
    void FindFields();
    void MoveToWhere();
    void RefreshControl();
    // Makes the item the link's right side, turning the link around if need be.
    void JoinInto(TvqDatasourceBase& item);
    TvqOuterSides ReadOuterNotation() const;
    void WriteOuterNotation(TvqOuterSides sides);
    bool UsesRightSide(const TSQLExpressionItem& operand) const;
    std::pair<TvqCardinality, TvqCardinality> FindCardinalities() const;

    TvqDatasourceBase* joinGroup_;
    std::unique_ptr<TSQLExpressionItem> condition_;
    TSQLObjectColumn* leftField_ = nullptr;  // both lie inside the condition
    TSQLObjectColumn* rightField_ = nullptr;
    TvqOuterSides outer_;
    bool inWhere_;
    bool isNew_ = false;
    IvqLinkControl* control_ = nullptr;
};
