#pragma once

#include <functional>
#include <optional>

#include "querybuilder/ast/Events.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/metadata/MetadataObjectHash.h"

class TSQLIdentifiersCollection;
class TvqMetadataFilter;

// The query builder's picture of the database: its objects, and the defaults that complete a short name.
class TvqMetadataContainer : public TvqMetadataBase {
public:
    using TObjectHandler = std::function<void(TvqMetadataObject&)>;

    TvqMetadataContainer(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context);
    ~TvqMetadataContainer() override;

    // Copies the objects and the defaults; neither the custom aggregates nor WorkOffline.
    void Assign(const TvqMetadataContainer& source);

    int GetCount() const { return static_cast<int>(objects_.size()); }
    TvqMetadataObject& GetObject(int index) const { return *objects_.at(index); }
    int IndexOfObject(const TvqMetadataObject& object) const;
    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }

    // Takes an object that was created for this container.
    TvqMetadataObject& AddObject(std::unique_ptr<TvqMetadataObject> object);
    // Drops the objects and the defaults, and keeps the custom aggregates.
    void Clear();

    // By exactly these parts.
    TvqMetadataObject* FindObject(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                                  const TSQLQualifiedName* database, std::optional<TvqMetadataKind> kind = {}) const;
    // By the name as given, then as completed with the default database and each default schema.
    TvqMetadataObject* FindObjectByName(const TSQLQualifiedName& name, std::optional<TvqMetadataKind> kind = {}) const;
    TvqMetadataTable* FindTable(const TSQLQualifiedName& name) const;
    TvqMetadataView* FindView(const TSQLQualifiedName& name) const;
    TvqMetadataProcedure* FindProcedure(const TSQLQualifiedName& name) const;
    TvqMetadataObject* FindObjectByAltName(const QString& text) const;
    // By the same readings of the name as FindObjectByName; null when it is none.
    const TSQLQualifiedName* FindCustomAggregate(const TSQLQualifiedName& name) const;
    // False when the short name would find another object than the full name does.
    bool CanShorten(const TSQLQualifiedName& fullName, const TSQLQualifiedName& shortName) const;

    const TSQLQualifiedName& DefaultDatabase() const { return *defaultDatabase_; }
    void SetDefaultDatabase(const TSQLQualifiedName* name);
    TSQLIdentifiersCollection& DefaultSchemas() const { return *defaultSchemas_; }

    // Adds the objects, relations and custom aggregates of a database (null: the default one) to those present.
    void LoadMetadata(const TvqMetadataFilter* filter = nullptr, const TSQLQualifiedName* database = nullptr);
    void LoadAllObjectMetadata();
    bool IsObjectVisible(TvqMetadataObject& object) const;

    // Unless working offline, this first loads every object's fields.
    QString GetXML();
    // Replaces the content; a text that is no metadata document changes nothing.
    void SetXML(const QString& text);
    // Adds to the content.
    void LoadXMLText(const QString& text);

    size_t CalcUsedBuckets() const { return hash_.UsedBuckets(); }
    bool HasMetadata() const { return hasMetadata_; }
    // During a change notification: objects were added, deleted or renamed.
    bool Modified() const { return modified_; }

    // Nothing is fetched on demand: a fetch loads all fields at once, and saving loads none.
    bool WorkOffline = false;
    TvqMetadataQualifiedNamesList CustomAggregates;

    std::function<bool(TvqMetadataObject&)> GetMetadataObjectVisible;
    TObjectHandler OnObjectAdded;
    TObjectHandler OnObjectDeleting;
    TObjectHandler OnObjectMetadataLoading;
    TObjectHandler OnObjectMetadataLoaded;
    TvqEvent<TvqMetadataObject&> ObjectAddedEvent;
    TvqEvent<TvqMetadataObject&> ObjectDeletingEvent;

protected:
    void NotifyUpdate() override;

private:
    friend TvqMetadataObject;

    void ObjectRenamed(TvqMetadataObject& object);
    void DeleteObjects();

    std::vector<std::unique_ptr<TvqMetadataObject>> objects_;
    TvqMetadataObjectHash hash_;
    std::unique_ptr<TSQLQualifiedName> defaultDatabase_;
    std::unique_ptr<TSQLIdentifiersCollection> defaultSchemas_;
    bool hasMetadata_ = false;
    bool modified_ = false;
};
