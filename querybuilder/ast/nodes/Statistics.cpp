/*
 * Gathers the objects and columns that queries use, without duplicates. Each addition first looks
 * for an entry that means the same thing, and the counts returned cover only entries that were
 * new, so callers can add them up. Names are copied once, when they enter through AddObject or
 * AddColumn; Merge and Assign then share those copies.
 */
#include "querybuilder/ast/nodes/Statistics.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

// Only the parts. A clone would write itself through its source, and would own the statistics that come to own it.
TvqStatsName CopyName(const TSQLQualifiedName& name) {
    const auto copy = std::make_shared<TSQLQualifiedName>(name.Context());
    copy->AppendName(name);
    copy->LinkPart = CloneNode(name.LinkPart);
    return copy;
}

bool SameName(const TSQLQualifiedName& a, const TSQLQualifiedName& b) {
    return a.Context().SameQualifiedName(a, b);
}

bool HasAlias(const TvqStatsObject& entry, const TastTokenIdentifier& alias) {
    return std::ranges::any_of(entry.Aliases,
                               [&](const auto& known) { return alias.Context().SameIdentifier(*known, alias); });
}

}  // namespace

TvqStatsObject* TvqStatsObjects::Find(const TvqMetadataObject* object, const TSQLQualifiedName& name) {
    const auto found = std::ranges::find_if(Items, [&](const TvqStatsObject& entry) {
        // A known object matches by identity alone, whatever name it was written with. An unknown
        // one matches by name, and only among entries that have no object either, so an unresolved
        // "Orders" stays apart from a resolved one.
        return entry.MetadataObject == object && (object || SameName(*entry.ObjectName, name));
    });
    return found == Items.end() ? nullptr : &*found;
}

bool TvqStatsObjects::AddObject(TvqMetadataObject* object, const TSQLQualifiedName& name,
                                const TastTokenIdentifier* alias) {
    TvqStatsObject* const known = Find(object, name);
    // The name is copied only for a new entry; a known one keeps the name it was first seen with.
    TvqStatsObject& entry = known ? *known : Items.emplace_back(TvqStatsObject{object, CopyName(name)});
    if (alias && !alias->IsEmpty() && !HasAlias(entry, *alias))
        entry.Aliases.push_back(CloneNode(*alias));
    return !known;
}

int TvqStatsObjects::Merge(const TvqStatsObjects& other) {
    // New entries go at the end and none are removed, so the growth in size is the result. An
    // alias added to a known entry does not count.
    const size_t count = Items.size();
    for (const TvqStatsObject& entry : other.Items) {
        TvqStatsObject* const known = Find(entry.MetadataObject.Get(), *entry.ObjectName);
        if (!known) {
            // Takes the entry with its aliases; the names in it are shared, not cloned.
            Items.push_back(entry);
            continue;
        }
        for (const auto& alias : entry.Aliases) {
            if (!HasAlias(*known, *alias))
                known->Aliases.push_back(alias);
        }
    }
    return static_cast<int>(Items.size() - count);
}

void TvqStatsObjects::Assign(const TvqStatsObjects& source) {
    Items = source.Items;
    // The entries are copies, so the source keeps its aliases.
    for (TvqStatsObject& entry : Items)
        entry.Aliases.clear();
}

// An object and a field are told by identity where they are known, and by name where they are not.
int TvqStatsColumns::Add(const TvqStatsColumn& column) {
    // What the new column knows decides the test, for field and object separately. If its field is
    // known but its object is not, the field is compared by identity and the object by name.
    // Unlike in TvqStatsObjects::Find, a name may match an entry whose object is known.
    const bool known = std::ranges::any_of(Items, [&](const TvqStatsColumn& entry) {
        return (column.MetadataField ? entry.MetadataField == column.MetadataField.Get()
                                     : SameName(*entry.ColumnName, *column.ColumnName)) &&
               (column.MetadataObject ? entry.MetadataObject == column.MetadataObject.Get()
                                      : SameName(*entry.ObjectName, *column.ObjectName));
    });
    if (!known)
        Items.push_back(column);
    return known ? 0 : 1;
}

int TvqStatsColumns::AddColumn(TvqMetadataObject* object, const TSQLQualifiedName& objectName, TvqMetadataField* field,
                               const TSQLQualifiedName& columnName) {
    // Both names are copied before the search, since Add compares and stores whole entries; for a
    // known column the copies are discarded.
    return Add({object, CopyName(objectName), field, CopyName(columnName)});
}

int TvqStatsColumns::Merge(const TvqStatsColumns& other) {
    int added = 0;
    for (const TvqStatsColumn& column : other.Items)
        added += Add(column);
    return added;
}
