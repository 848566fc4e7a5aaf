/*
 * Keeps the database objects in a list that owns them and in a hash that finds them by name.
 * AddObject and DeleteObjects change both together, and ObjectRenamed files an object anew in the
 * hash. Additions, renames and Clear also set the flag that listeners read through Modified, until
 * NotifyUpdate resets it. Lookups by qualified name go through AnyReading, which tries the name as
 * written before it fills in the default database and schemas.
 */
#include "querybuilder/ast/metadata/MetadataContainer.h"

#include <QScopeGuard>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataXML.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

// Offers the name as given, then as completed with the container's defaults, until one reading is accepted.
bool AnyReading(const TvqMetadataContainer& container, const TSQLQualifiedName& name,
                const std::function<bool(const TSQLQualifiedName&)>& accept) {
    if (accept(name))
        return true;
    TvqBaseSQLContext& context = container.Context();
    const TvqBaseSyntaxProvider* provider = context.SyntaxProvider();
    // The defaults are those of this connection, and say nothing of the other end of a link.
    if (!provider || name.GetCount() == 0 || name.LinkPart)
        return false;

    TvqMetadataName reading(context);
    reading.SetName(context.GetNamePart(name).get());
    const auto database = context.GetDatabasePart(name);
    // A database part made of one empty identifier counts as left out, so the default can take its
    // place.
    if (database && !(database->GetCount() == 1 && database->GetItem(0).IsEmpty()))
        reading.SetDatabase(database.get());
    else if (provider->SupportsDatabases())
        reading.SetDatabase(&container.DefaultDatabase());

    const auto acceptIn = [&](const std::unique_ptr<TastTokenIdentifier>& schema) {
        reading.SetSchema(schema.get());
        return accept(reading.FullName());
    };
    const auto schema = context.GetSchemaPart(name);
    if (!provider->SupportsSchemas() || (schema && !schema->IsEmpty()))
        return acceptIn(schema);
    // With default schemas A and B, the name T is tried in A and then in B, and the first accepted
    // reading ends the search. Without default schemas only the name as given has been tried.
    return std::ranges::any_of(container.DefaultSchemas().Items, acceptIn);
}

}  // namespace

TvqMetadataContainer::TvqMetadataContainer(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context)
    : TvqMetadataBase(owner, context),
      CustomAggregates(this, context),
      defaultDatabase_(std::make_unique<TSQLQualifiedName>(context)),
      defaultSchemas_(std::make_unique<TSQLIdentifiersCollection>(context)) {}

TvqMetadataContainer::~TvqMetadataContainer() {
    // Deleting calls handlers, and an exception that leaves a destructor ends the program.
    IgnoreErrors([this] { DeleteObjects(); });
}

void TvqMetadataContainer::Assign(const TvqMetadataContainer& source) {
    if (&source == this)
        return;
    Update([&] {
        Clear();
        for (const auto& original : source) {
            auto copy = CreateMetadataObject(original->Kind(), *this);
            // Filled before it is added, so that the hash files it under its final name and the
            // handlers see the whole object.
            copy->Assign(*original);
            AddObject(std::move(copy));
        }
        // Must follow the loop, since AddObject sets the flag, and Clear resets both the flag and
        // the defaults.
        hasMetadata_ = source.hasMetadata_;
        defaultDatabase_->Assign(*source.defaultDatabase_);
        defaultSchemas_->Assign(*source.defaultSchemas_);
    });
}

int TvqMetadataContainer::IndexOfObject(const TvqMetadataObject& object) const {
    const auto found = std::ranges::find(objects_, &object, &std::unique_ptr<TvqMetadataObject>::get);
    return found == objects_.end() ? -1 : static_cast<int>(found - objects_.begin());
}

TvqMetadataObject& TvqMetadataContainer::AddObject(std::unique_ptr<TvqMetadataObject> object) {
    TvqMetadataObject& added = *objects_.emplace_back(std::move(object));
    // Hashed before the handlers run, so that they can already look the object up.
    hash_.Add(added);
    hasMetadata_ = true;
    if (OnObjectAdded)
        OnObjectAdded(added);
    ObjectAddedEvent.Notify(added);
    // Set after the handlers, because a notification sent during one of them would reset it, and
    // before Changed, whose listeners read it.
    modified_ = true;
    Changed();
    return added;
}

void TvqMetadataContainer::Clear() {
    hasMetadata_ = false;
    defaultDatabase_->Clear();
    defaultSchemas_->Clear();
    DeleteObjects();
    modified_ = true;
    Changed();
}

void TvqMetadataContainer::DeleteObjects() {
    hash_.Clear();
    // The list is emptied before the first handler runs, so handlers see a container without
    // objects. The local list keeps every object alive until all have been announced, the last
    // added first.
    const auto objects = std::exchange(objects_, {});
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        if (OnObjectDeleting)
            OnObjectDeleting(**object);
        ObjectDeletingEvent.Notify(**object);
    }
}

void TvqMetadataContainer::ObjectRenamed(TvqMetadataObject& object) {
    hash_.Rehash(object);
    modified_ = true;
}

void TvqMetadataContainer::NotifyUpdate() {
    // A guard, so that the flag is reset even when a listener raises.
    const QScopeGuard told([this] { modified_ = false; });
    TvqMetadataBase::NotifyUpdate();
}

TvqMetadataObject* TvqMetadataContainer::FindObject(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                                                    const TSQLQualifiedName* database,
                                                    std::optional<TvqMetadataKind> kind) const {
    // The hash only narrows the choice; the name is compared again by the context's own rules.
    for (TvqMetadataObject* object : hash_.OfName(name.Text)) {
        if ((!kind || object->Kind() == kind) && Context().SameIdentifier(object->Schema(), schema) &&
            Context().SameIdentifier(object->Name(), name) &&
            Context().SameQualifiedName(&object->Database(), database))
            return object;
    }
    return nullptr;
}

TvqMetadataObject* TvqMetadataContainer::FindObjectByName(const TSQLQualifiedName& name,
                                                          std::optional<TvqMetadataKind> kind) const {
    if (name.GetCount() == 0 || !name.GetItem(0).Is<TastTokenIdentifier>())
        return nullptr;
    // One lookup serves all readings: the defaults add a database and a schema but leave the
    // object's name, part 0, as it is.
    const auto candidates = hash_.OfName(name.GetItem(0).Text);
    auto found = candidates.end();
    const auto findReading = [&](const TSQLQualifiedName& reading) {
        // The candidates are searched anew for each reading, so the order of the default schemas
        // decides, not the order in which objects were added.
        found = std::ranges::find_if(candidates, [&](const TvqMetadataObject* object) {
            return (!kind || object->Kind() == kind) && Context().SameQualifiedName(object->FullName(), reading);
        });
        return found != candidates.end();
    };
    return !candidates.empty() && AnyReading(*this, name, findReading) ? *found : nullptr;
}

TvqMetadataTable* TvqMetadataContainer::FindTable(const TSQLQualifiedName& name) const {
    // The cast rests on the kind filter, which lets nothing but tables through.
    return static_cast<TvqMetadataTable*>(FindObjectByName(name, TvqMetadataKind::Table));
}

TvqMetadataView* TvqMetadataContainer::FindView(const TSQLQualifiedName& name) const {
    return static_cast<TvqMetadataView*>(FindObjectByName(name, TvqMetadataKind::View));
}

TvqMetadataProcedure* TvqMetadataContainer::FindProcedure(const TSQLQualifiedName& name) const {
    return static_cast<TvqMetadataProcedure*>(FindObjectByName(name, TvqMetadataKind::Procedure));
}

TvqMetadataObject* TvqMetadataContainer::FindObjectByAltName(const QString& text) const {
    const auto candidates = hash_.OfAltName(text);
    // Several objects may share the text; the first candidate is taken.
    return text.isEmpty() || candidates.empty() ? nullptr : candidates.front();
}

// The first reading wins, as on the server: a later default schema's function is another function.
const TSQLQualifiedName* TvqMetadataContainer::FindCustomAggregate(const TSQLQualifiedName& name) const {
    int index = -1;
    const auto isListed = [&](const TSQLQualifiedName& reading) {
        // Holds the result of the latest reading, which is the accepted one when AnyReading
        // returns true.
        index = CustomAggregates.IndexOfName(reading);
        return index >= 0;
    };
    const bool found = CustomAggregates.GetCount() > 0 && AnyReading(*this, name, isListed);
    return found ? &CustomAggregates.GetItem(index) : nullptr;
}

bool TvqMetadataContainer::CanShorten(const TSQLQualifiedName& fullName, const TSQLQualifiedName& shortName) const {
    const TvqMetadataObject* found = FindObjectByName(shortName);
    // With default schemas A and B and a table T in both, T finds the one in A, so the table in B
    // cannot be shortened to T. A short name that finds nothing is allowed.
    return !found || found == FindObjectByName(fullName);
}

void TvqMetadataContainer::SetDefaultDatabase(const TSQLQualifiedName* name) {
    if (!name)
        defaultDatabase_->Clear();
    else if (name != defaultDatabase_.get())
        defaultDatabase_->Assign(*name);
}

void TvqMetadataContainer::LoadMetadata(const TvqMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Set first, so HasMetadata is true even when the load raises or finds nothing.
    hasMetadata_ = true;
    TvqBaseSyntaxProvider& provider = Context().RequireSyntaxProvider();
    Context().RequireMetadataProvider();
    Update([&] {
        provider.LoadMetadataObjects(Context(), *this, filter, database);
        // Relations come after the objects, because a relation is stored in its key object and the
        // relations fetcher drops it when that object is absent.
        provider.LoadMetadataRelations(Context(), *this, filter, database);
        provider.LoadCustomAggregates(Context(), *this, database);
    });
}

void TvqMetadataContainer::LoadAllObjectMetadata() {
    Update([&] {
        // Counts by index and asks for the size each time, so objects added while fields load
        // neither break the loop nor are left out.
        for (int i = 0; i < GetCount(); ++i)
            GetObject(i).LoadMetadata();
    });
}

bool TvqMetadataContainer::IsObjectVisible(TvqMetadataObject& object) const {
    return !GetMetadataObjectVisible || GetMetadataObjectVisible(object);
}

QString TvqMetadataContainer::GetXML() {
    if (!WorkOffline)
        LoadAllObjectMetadata();
    return SaveMetadataToXML(*this).ToXML();
}

void TvqMetadataContainer::SetXML(const QString& text) {
    // Parsed before Clear, which is what keeps the old content when the text is refused.
    const TvqXMLElement root = ParseMetadataXML(text);
    Update([&] {
        Clear();
        LoadMetadataFromXML(*this, root);
    });
}

void TvqMetadataContainer::LoadXMLText(const QString& text) {
    Update([&] { LoadMetadataFromXML(*this, ParseMetadataXML(text)); });
}
