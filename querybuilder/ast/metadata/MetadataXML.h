#pragma once

#include "querybuilder/ast/XmlDom.h"
#include "querybuilder/ast/metadata/MetadataParameter.h"

class TvqMetadataContainer;

// The "metadata" element, with the fields that are loaded.
TvqXMLElement SaveMetadataToXML(const TvqMetadataContainer& container);

// Raises unless the text is a document whose root is "metadata".
TvqXMLElement ParseMetadataXML(const QString& text);
// Adds the element's objects. A bad value raises; the objects before it stay.
void LoadMetadataFromXML(TvqMetadataContainer& container, const TvqXMLElement& root);

// A procedure's parameters are no part of that document. Their list has a "parameters" element for each.
void SaveParametersToXML(const TvqMetadataParametersList& parameters, TvqXMLElement& parent);
void LoadParametersFromXML(TvqMetadataParametersList& parameters, const TvqXMLElement& parent);
