#pragma once

#include <vector>

#include "framework/Graphics.h"

class TZipArchive;

// What ODS and ODT share.
namespace odf {

// The kind of a document is "spreadsheet" or "text".

// Adds the entries that open the package, and begins the content up to where its table goes.
void BeginContent(TZipArchive& zip, const QString& kind, const QString& automaticStyles);
// Ends the content and adds the styles part, which has those elements.
void EndContent(TZipArchive& zip, const QString& kind, const QString& stylesContent);

QString Length(double points);
QString Style(const QString& name, const QString& family, const QString& properties, const QString& attributes = {});
QString TextProperties(const TFont& font);
// The automatic styles of the columns, and the elements that use them.
QString ColumnStyles(const std::vector<double>& widths);
QString Columns(size_t count);

}  // namespace odf
