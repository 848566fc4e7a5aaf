/*
 * Adds identifiers built in the collection's own context and looks them up through that context's
 * SameIdentifier, not by comparing text here.
 */
#include "querybuilder/ast/nodes/NodeLists.h"

#include "querybuilder/ast/SQLContext.h"

TastTokenIdentifier& TSQLIdentifiersCollection::AddItem() {
    return Add(std::make_unique<TastTokenIdentifier>(Context()));
}

TastTokenIdentifier& TSQLIdentifiersCollection::AddText(const QString& text) {
    return Add(TastTokenIdentifier::CreateParsed(Context(), text));
}

int TSQLIdentifiersCollection::IndexOf(const TastTokenIdentifier& identifier) const {
    return IndexWhere([&](const TastTokenIdentifier& item) { return Context().SameIdentifier(item, identifier); });
}

bool TSQLIdentifiersCollection::ContainsText(const QString& text) const {
    // The parsed identifier is a temporary that lives until the lookup has returned.
    return ContainsIdentifier(*TastTokenIdentifier::CreateParsed(Context(), text));
}
