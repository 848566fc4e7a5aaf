#pragma once

#include <set>
#include <vector>

#include <QString>

class TvqBaseSQLContext;
enum class TvqMetadataKind;
class TvqMetadataObject;

enum class TvqMetadataFilterApplyFor { mfTables, mfViews, mfProcedures, mfSynonyms };
using TvqMetadataFilterApplyForSet = std::set<TvqMetadataFilterApplyFor>;

// One rule. In a mask "%" stands for any text and "_" for one character; an empty mask sets no condition.
struct TvqMetadataFilterItem {
    using enum TvqMetadataFilterApplyFor;

    TvqMetadataFilterApplyForSet ApplyFor{mfTables, mfViews, mfProcedures, mfSynonyms};
    QString SchemaMask = "%";
    bool SchemaMaskCaseSensitive = true;
    QString ObjectMask = "%";
    bool ObjectMaskCaseSensitive = true;
    bool Exclude = false;
};

// Decides which database objects the query builder loads.
class TvqMetadataFilter {
public:
    bool AcceptsObject(const TvqMetadataObject& object) const;

    // A condition for a catalog query, or an empty text. It never hides an object that AcceptsObject accepts.
    QString BuildSQLCondition(TvqBaseSQLContext& context, const QString& schemaColumn, const QString& nameColumn,
                              TvqMetadataKind kind) const;

    std::vector<TvqMetadataFilterItem> Items;
};
