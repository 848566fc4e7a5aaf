#pragma once

#include <memory>

class TastTokenIdentifier;
class TSQLQualifiedName;
class TvqBaseSQLContext;

// The parts that name a database object, each possibly empty, and the qualified name that they make.
class TvqMetadataName {
public:
    explicit TvqMetadataName(TvqBaseSQLContext& context);
    ~TvqMetadataName();

    void Assign(const TvqMetadataName& source);

    const TastTokenIdentifier& Link() const { return *link_; }
    const TSQLQualifiedName& Database() const { return *database_; }
    const TastTokenIdentifier& Schema() const { return *schema_; }
    const TastTokenIdentifier& Name() const { return *name_; }
    const TSQLQualifiedName& FullName() const { return *fullName_; }

    // Each copies its argument; null clears the part.
    void SetLink(const TastTokenIdentifier* link);
    void SetDatabase(const TSQLQualifiedName* database);
    void SetSchema(const TastTokenIdentifier* schema);
    void SetName(const TastTokenIdentifier* name);

    // A qualified name of the chosen parts.
    std::unique_ptr<TSQLQualifiedName> Compose(bool withDatabase, bool withSchema, bool withName, bool withLink) const;

private:
    void UpdateFullName();

    TvqBaseSQLContext& context_;
    std::unique_ptr<TastTokenIdentifier> link_;
    std::unique_ptr<TSQLQualifiedName> database_;
    std::unique_ptr<TastTokenIdentifier> schema_;
    std::unique_ptr<TastTokenIdentifier> name_;
    std::unique_ptr<TSQLQualifiedName> fullName_;
};
