#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "platform/db/FieldType.h"
#include "platform/system/WeakRef.h"

class TastTokenIdentifier;
class TSQLQualifiedName;
class TSQLSelectStatement;
class TvqMetadataField;
class TvqMetadataName;
class TvqMetadataObject;

// One use of a parameter, with the column that it is compared with.
struct TvqParameter {
    QString Marker;
    QString ParamName;
    TFieldType DataType = TFieldType::ftUnknown;
    QString CompareOperator;
    QString ColumnName;
    QString SourceName;
    TWeakRef<TvqMetadataObject> MetadataObject;
    std::shared_ptr<const TvqMetadataField> ColumnMetadataField;
};

using TvqParametersList = std::vector<TvqParameter>;

// In the order of the statement's nodes.
TvqParametersList CollectParameters(const TSQLSelectStatement& statement);

// An object that a query uses. Without a metadata object, its name has the parts that were written.
struct TvqStatisticsDatabaseObject {
    std::shared_ptr<const TvqMetadataName> Name;
    TWeakRef<TvqMetadataObject> MetadataObject;
    std::vector<std::shared_ptr<const TastTokenIdentifier>> Aliases;
};

// A column of a database object that a query uses.
struct TvqStatisticsColumn {
    std::shared_ptr<const TvqMetadataName> Object;
    std::shared_ptr<const TSQLQualifiedName> ColumnName;
    std::shared_ptr<const TSQLQualifiedName> FullName;
    bool IsOutput = false;
    TWeakRef<TvqMetadataObject> MetadataObject;
    TWeakRef<TvqMetadataField> MetadataField;
};

// A column of a query's result.
struct TvqStatisticsOutputColumn {
    QString ExpressionText;
    QString AliasText;
    QString FieldName;
    QString SourceAlias;
    QString ObjectName;
    TWeakRef<TvqMetadataObject> MetadataObject;
    TWeakRef<TvqMetadataField> MetadataField;
};

// What a query reads and gives.
struct TvqQueryStatistics {
    // Computes the statistics of a bound statement.
    explicit TvqQueryStatistics(TSQLSelectStatement& statement);

    std::vector<TvqStatisticsDatabaseObject> UsedDatabaseObjects;
    std::vector<TvqStatisticsColumn> UsedColumns;
    std::vector<TvqStatisticsOutputColumn> OutputColumns;
};
