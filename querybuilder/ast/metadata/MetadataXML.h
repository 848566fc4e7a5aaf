#pragma once

#include "querybuilder/ast/XmlDom.h"

class TvqMetadataContainer;

// The "metadata" element, with the fields that are loaded.
TvqXMLElement SaveMetadataToXML(const TvqMetadataContainer& container);

// Raises unless the text is a document whose root is "metadata".
TvqXMLElement ParseMetadataXML(const QString& text);
// Adds the element's objects. A bad value raises; the objects before it stay.
void LoadMetadataFromXML(TvqMetadataContainer& container, const TvqXMLElement& root);
