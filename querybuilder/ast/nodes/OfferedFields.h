#pragma once

#include <memory>

class TastNodeWithList;
class TvqBaseSQLContext;
class TvqMetadataFieldsList;

// The fields that a FROM source, a SELECT or a WITH query offers. It is used like a pointer to the list, which is made
// on first use and then stays the same object.
class TastOfferedFields {
public:
    explicit TastOfferedFields(TvqBaseSQLContext& context);
    TastOfferedFields& operator=(const TastOfferedFields& other);
    ~TastOfferedFields();

    TvqMetadataFieldsList& operator*() const;
    TvqMetadataFieldsList* operator->() const { return &**this; }

    bool IsEmpty() const;
    void Clear();
    // Names the fields after a column list, if there is one, and adds those that are missing.
    void Rename(const TastNodeWithList* columnAliases);

    // Whether a name that is not in the list is known to be no field.
    bool Complete = false;

private:
    TvqBaseSQLContext* context_;
    mutable std::unique_ptr<TvqMetadataFieldsList> list_;
};
