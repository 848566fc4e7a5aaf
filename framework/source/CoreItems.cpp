#include "framework/source/CoreItems.h"

#include <atomic>

#include "framework/source/CoreDatabase.h"

namespace {

std::atomic<int64_t> lastID = 0;

// -1 when the name has no schema.
qsizetype SchemaDotOf(const QString& name) {
    const qsizetype dot = name.indexOf(u'.');
    return dot >= 0 && dot < name.size() - 1 && !name.first(dot).contains(u'(') ? dot : -1;
}

}  // namespace

TCoreNamedItem::TCoreNamedItem(TCoreDatabase& database, const TCatalogEntry& entry)
    : Name(entry.Name), NameSpace(entry.NameSpace), ID(++lastID), database_(database) {}

QString TCoreNamedItem::GetQualifiedName(bool quote) const {
    const auto part = [&](const QString& name) { return quote ? database_.QuoteExactName(name) : name; };
    return database_.SupportsSchemas() && !NameSpace.isEmpty() ? part(NameSpace) + u'.' + part(Name) : part(Name);
}

IFieldsOwner::IFieldsOwner(TCoreDatabase& database, const TCatalogEntry& entry)
    : TCoreNamedItem(database, entry), fields_(database, [this, &database] { return database.LoadFields(*this); }) {}

QString ExtractSchemaName(const QString& name) {
    return name.first(std::max<qsizetype>(SchemaDotOf(name), 0));
}

QString ExtractObjectName(const QString& name) {
    return name.sliced(SchemaDotOf(name) + 1);
}
