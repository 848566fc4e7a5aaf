#pragma once

#include <vector>

#include <QPoint>

class TvqMetadataObject;
class TvqQueryBuilder;

// What the metadata tree and the add-object dialog have in common.

// Those that the options of the metadata tree show, in their order.
std::vector<TvqMetadataObject*> ShownMetadataObjects(const TvqQueryBuilder& builder);

// Adds the object to the active SELECT. A procedure asks for its arguments.
void AddToActiveQuery(TvqQueryBuilder& builder, TvqMetadataObject& object, bool linkByRelations, QPoint position = {});
