/*
 * Picks the metadata objects that the tree options let through, and adds a chosen one to the
 * active SELECT. Both functions work on the query builder passed to them and keep no state of
 * their own.
 */
#include "querybuilder/component/widgets/MetadataObjects.h"

#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Tokens.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/UnionSubQuery.h"

namespace {

bool IsShown(const TvqMetadataObject& object, const TvqMetadataTreeOptions& options) {
    switch (object.Kind()) {
    case TvqMetadataKind::Table: return object.System ? options.ShowSystemTables : options.ShowUserTables;
    case TvqMetadataKind::View: return object.System ? options.ShowSystemViews : options.ShowUserViews;
    case TvqMetadataKind::Procedure: return object.System ? options.ShowSystemProcedures : options.ShowUserProcedures;
    // Synonyms leave the switch and are decided by the return below it, which also gives the
    // function a result on every path.
    case TvqMetadataKind::Synonym: break;
    }
    return object.System ? options.ShowSystemSynonyms : options.ShowUserSynonyms;
}

}  // namespace

// The pointers are borrowed from the metadata container, so they must not be kept beyond the
// objects in it.
std::vector<TvqMetadataObject*> ShownMetadataObjects(const TvqQueryBuilder& builder) {
    std::vector<TvqMetadataObject*> objects;
    for (const auto& object : builder.MetadataContainer()) {
        if (object->Visible && IsShown(*object, builder.TreeOptionsMetadata))
            objects.push_back(object.get());
    }
    SortMetadataObjects(objects, builder.TreeOptionsMetadata.SortingType);
    return objects;
}

void AddToActiveQuery(TvqQueryBuilder& builder, TvqMetadataObject& object, bool linkByRelations, QPoint position) {
    TvqUnionSubQuery& select = builder.ActiveUnionSubQuery();
    // A procedure is added by its qualified name and ends here: neither the position nor the
    // relations matter to it.
    if (object.Kind() == TvqMetadataKind::Procedure) {
        select.AddProcedure(object.GetQualifiedNameStr(), object.Name().Text + '_');
        return;
    }
    select.Update([&] {
        // A null result means that there is no new datasource to link, so the step for relations
        // is skipped.
        TvqDatasource* const datasource = select.AddMetadataObject(object, position);
        if (datasource && linkByRelations && builder.LinkOptions.CreateLinksFromRelations)
            select.CreateLinksFromRelations(*datasource);
    });
}
