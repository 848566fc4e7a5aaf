#pragma once

#include <vector>

class TvqMetadataObject;

enum class TvqQBObjectsSortingType { ostName, ostTypeName, ostSchemaTypeName, ostNone };

// Orders objects for a list that the user sees: by link, database, schema and display name, letter case ignored. The
// kind comes before all of these, before the name, or not at all.
void SortMetadataObjects(std::vector<TvqMetadataObject*>& objects, TvqQBObjectsSortingType order);
