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
    QString GetOperatorText() const { return GetOperator().Text; }
    bool GetAll() const { return GetOperator().All; }
    // As it is written, such as "Union All".
    QString GetOperatorSQL() const;
    void SetOperatorText(const QString& text);
    void SetAll(bool value) { SetOperator({GetOperatorText(), value}); }
    IvqUnionOperatorControl* OperatorControl() const { return operatorControl_; }
    void UpdateOperatorControl();

    // Move another part of the same sub-query to just before or after this one.
    void MoveBefore(TvqQueryBase& part) { MoveNextTo(part, 0); }
    void MoveAfter(TvqQueryBase& part) { MoveNextTo(part, 1); }

protected:
    TvqQueryBase(TvqQueryBuilder& queryBuilder, TvqQueryBuilderControlOwner* parent,
                 std::unique_ptr<TSQLSubQueryExpression> expression);

    // The parsed node, less what the model has taken over.
    TSQLSubQueryExpression& PartExpression() const { return *partExpression_; }
    void CreateOperatorControl(IvqHost& host);
    void RemoveDatasourceReferences(const TvqDatasource& datasource) override;
    void ControlsReady() override { UpdateOperatorControl(); }
    bool IsControlVisible(const IvqControl& control) const override;
    void ForgetControls() override { operatorControl_ = nullptr; }

private:
    friend TvqUnionGroup;
    friend TvqUnionSubQuery;
    friend class TvqQuery;

    struct TOperator {
        QString Text = "Union";
        bool All = false;

        bool operator==(const TOperator&) const = default;
    };

    TSQLSubQueryExpression& OperatorNode() const;
    TOperator GetOperator() const;
    void SetOperator(const TOperator& value);
    void SwapOperators(TvqQueryBase& other);
    void MoveNextTo(TvqQueryBase& part, int offset);
    bool ShowsOperator() const;

    std::unique_ptr<TSQLSubQueryExpression> partExpression_;
    IvqUnionOperatorControl* operatorControl_ = nullptr;
};
