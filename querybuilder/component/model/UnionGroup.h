#pragma once

#include "querybuilder/component/model/QueryBase.h"

class TSQLSubQueryExpressions;

// Parts joined by set operators.
class TvqUnionGroup : public TvqQueryBase {
public:
    TvqUnionGroup(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent,
                  std::unique_ptr<TSQLSubQueryExpression> expression);

    TSQLSubQueryExpressions& Template() const;
    int GetPartCount() const { return static_cast<int>(parts_.size()); }
    TvqQueryBase& GetPart(int index) const { return *parts_.at(index); }
    int IndexOfPart(const TvqQueryBase& part) const;
    TvqUnionSubQuery* GetFirstUnionSubQuery() const override;
    // Those of nested groups too, in written order.
    std::vector<TvqUnionSubQuery*> UnionSubQueries() const;

    // What the dialect allows in this query or sub-query.
    bool CanHaveUnions() const;
    bool CanHaveBrackets() const;
    // These two raise where it does not.
    TvqUnionSubQuery& NewUnionSubQuery();
    // Puts brackets around one of the parts.
    TvqUnionGroup& EncloseInBrackets(TvqQueryBase& part);
    // Destroys the group; its parts take its place.
    void RemoveBrackets();

    // Takes a part of the same sub-query to the given place, counted without the part. The operator before a group
    // stays there when another part becomes its first.
    void MovePart(TvqQueryBase& part, int index);
    // These move a bracket past the parts up to the given one.
    void MoveInFromLeft(TvqQueryBase& part);
    void MoveInFromRight(TvqQueryBase& part);
    void MoveOutLeft(TvqQueryBase& part);
    void MoveOutRight(TvqQueryBase& part);

    IvqControl* LeftBracket() const { return leftBracket_; }
    IvqControl* RightBracket() const { return rightBracket_; }

protected:
    // Makes parts of the template's queries.
    void LoadParts();

    std::unique_ptr<TastNode> CreateAST() const override;
    void CollectScope(TastScope& scope, bool includeOwnSources) const override;
    void DoChanged() override;
    TvqPopupMenu CreatePopupMenu(IvqControl* control) override;
    void DoCreateControls(IvqHost& host) override;
    void ForgetControls() override;

private:
    friend class TvqQuery;
    friend TvqUnionSubQuery;

    TvqQueryBase& AddPart(std::unique_ptr<TSQLSubQueryExpression> expression);
    TvqUnionSubQuery& AddUnionSubQuery(std::unique_ptr<TSQLSubQueryExpression> select);
    TvqQueryBase& Adopt(std::unique_ptr<TvqQueryBase> part);
    void RequireUnions() const;
    void RemovePart(TvqQueryBase& part);
    // Operators are not looked after.
    void TakePart(TvqQueryBase& part, int index);
    void TakeParts(TvqUnionGroup& from, int first, int last, int index);
    void PassOperatorOn(TvqQueryBase& leaving);

    std::vector<std::unique_ptr<TvqQueryBase>> parts_;
    IvqControl* leftBracket_ = nullptr;
    IvqControl* rightBracket_ = nullptr;
};
