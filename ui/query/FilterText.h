#pragma once

#include <memory>

#include "framework/source/CoreDatabase.h"
#include "platform/widgets/FilterCriteria.h"
#include "querybuilder/ast/SQLContext.h"

// Translates between the condition of a table or view and the criteria of the filter control.
class TFilterText {
public:
    TFilterText(const TCoreDatabase& database, const TCoreFields& fields);
    ~TFilterText();

    // Raises for a text that criteria cannot hold exactly.
    TFilterCriteriaList Read(const QString& text);
    QString Write(const TFilterCriteriaList& criteria);

private:
    std::unique_ptr<TSQLExpressionItem> Parse(const QString& text);
    void AddCondition(const TastNode& node, TFilterCriteriaList& list, bool top) const;
    TFilterCriteriaItem Comparison(const TastNode& node) const;
    const TCoreField* FieldOf(const TastNode* node) const;

    QString WriteMembers(const TFilterCriteriaList& list, bool nested);
    QString WriteItem(const TFilterCriteriaItem& item);
    QString TypedValue(const TFilterCriteriaItem& item);
    std::optional<QString> AsExpression(const QString& text);

    const TCoreDatabase& database_;
    const TCoreFields& fields_;
    std::unique_ptr<TvqBaseSyntaxProvider> dialect_;
    TvqBaseSQLContext context_;
};
