#include "querybuilder/ast/metadata/ObjectOrder.h"

#include <ranges>

#include <QStringList>

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

using enum TvqQBObjectsSortingType;

auto SortKey(const TvqMetadataObject& object, TvqQBObjectsSortingType order) {
    const TSQLQualifiedName& database = object.Database();
    QStringList databaseParts;
    for (const auto& part : database.Items | std::views::reverse)
        databaseParts << part->Text.toCaseFolded();
    const QString databaseLink = database.LinkPart ? database.LinkPart->GetUnquotedSQL() : QString();
    const bool byAltName = object.Context().DisplayBuilder().UseAltNames && !object.AltName().isEmpty();
    const int kind = static_cast<int>(object.Kind());
    return std::tuple(order == ostTypeName ? kind : 0, object.Link().Text.toCaseFolded(), databaseLink.toCaseFolded(),
                      databaseParts.size(), databaseParts, object.Schema().Text.toCaseFolded(),
                      order == ostSchemaTypeName ? kind : 0,
                      (byAltName ? object.AltName() : object.Name().Text).toCaseFolded());
}

}  // namespace

void SortMetadataObjects(std::vector<TvqMetadataObject*>& objects, TvqQBObjectsSortingType order) {
    if (order == ostNone)
        return;
    std::vector<std::pair<decltype(SortKey(*objects.front(), order)), TvqMetadataObject*>> keyed;
    for (TvqMetadataObject* const object : objects)
        keyed.emplace_back(SortKey(*object, order), object);
    std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::ranges::copy(keyed | std::views::values, objects.begin());
}
