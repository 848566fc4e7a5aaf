#pragma once

#include <memory>
#include <vector>

#include "platform/system/WeakRef.h"

class TastTokenIdentifier;
class TSQLQualifiedName;
class TvqMetadataField;
class TvqMetadataObject;

// The names in statistics are copies that never change, so that merging and copying only share them.
using TvqStatsName = std::shared_ptr<const TSQLQualifiedName>;

struct TvqStatsObject {
    TWeakRef<TvqMetadataObject> MetadataObject;  // null for a name that is no known object
    TvqStatsName ObjectName;
    std::vector<std::shared_ptr<const TastTokenIdentifier>> Aliases;
};

// The database objects that a query or a field uses, each once.
class TvqStatsObjects {
public:
    // True when the object is new. The alias is noted either way.
    bool AddObject(TvqMetadataObject* object, const TSQLQualifiedName& name,
                   const TastTokenIdentifier* alias = nullptr);
    // Returns the number of new entries.
    int Merge(const TvqStatsObjects& other);
    // Without the aliases, which belong to one query.
    void Assign(const TvqStatsObjects& source);
    void Clear() { Items.clear(); }

    std::vector<TvqStatsObject> Items;

private:
    TvqStatsObject* Find(const TvqMetadataObject* object, const TSQLQualifiedName& name);
};

struct TvqStatsColumn {
    TWeakRef<TvqMetadataObject> MetadataObject;
    TvqStatsName ObjectName;
    TWeakRef<TvqMetadataField> MetadataField;
    TvqStatsName ColumnName;
};

// The columns that a query or a field uses, each once.
class TvqStatsColumns {
public:
    // These two return the number of new entries.
    int AddColumn(TvqMetadataObject* object, const TSQLQualifiedName& objectName, TvqMetadataField* field,
                  const TSQLQualifiedName& columnName);
    int Merge(const TvqStatsColumns& other);
    void Assign(const TvqStatsColumns& source) { Items = source.Items; }
    void Clear() { Items.clear(); }

    std::vector<TvqStatsColumn> Items;

private:
    int Add(const TvqStatsColumn& column);
};

// What a subtree uses.
struct TvqStatistics {
    int Merge(const TvqStatsObjects& objects, const TvqStatsColumns& columns) {
        return UsedObjects.Merge(objects) + UsedColumns.Merge(columns);
    }

    TvqStatsObjects UsedObjects;
    TvqStatsColumns UsedColumns;
};
