#pragma once

#include "querybuilder/component/model/ControlOwner.h"

class TSQLSubQueryExpression;
class TvqUnionGroup;
class TvqUnionSubQuery;

// A part of a union: one SELECT, or a group of parts in brackets. The set operator before a group is that of its first
// SELECT, so it stays in its place however the brackets move.
class TvqQueryBase : public TvqQueryBuilderControlOwner {
public:
    ~TvqQueryBase() override;

    // Null for a query or sub-query.
    virtual TvqUnionGroup* ParentGroup() const;
    // The query or sub-query that the part belongs to, or is.
    TvqSubQuery& SubQuery() const;
    // Null for a group without any.
    virtual TvqUnionSubQuery* GetFirstUnionSubQuery() const = 0;

    // The operator before the part, without "All".
    QString GetOperatorText() const;
    bool GetAll() const;
    // As it is written, such as "Union All".
    QString GetOperatorSQL() const;
    void SetOperatorText(const QString& text);
    void SetAll(bool value);
    IvqUnionOperatorControl* OperatorControl() const { return operatorControl_; }
    void UpdateOperatorControl();

    // Move another part of the same sub-query to just before or after this one.
    void MoveBefore(TvqQueryBase& part);
    void MoveAfter(TvqQueryBase& part);

protected:
    TvqQueryBase(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent,
                 std::unique_ptr<TSQLSubQueryExpression> expression);

    // The parsed node, less what the model has taken over.
    TSQLSubQueryExpression& PartExpression() const { return *partExpression_; }
    void CreateOperatorControl(IvqHost& host);
    bool IsControlVisible(const IvqControl& control) const override;
    void ForgetControls() override { operatorControl_ = nullptr; }

private:
    friend TvqUnionGroup;
    friend class TvqQuery;

    // The node that holds the operator; null for a group without a SELECT.
    TSQLSubQueryExpression* OperatorNode() const;
    bool ShowsOperator() const;

    std::unique_ptr<TSQLSubQueryExpression> partExpression_;
    IvqUnionOperatorControl* operatorControl_ = nullptr;
};
