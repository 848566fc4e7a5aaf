#pragma once

#include "writers/office/CellStyle.h"
#include "writers/office/OfficeWriterProperties.h"

constexpr const char* kSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Cell format 0 is that of every cell outside the table, so it has no background. Where the data has one, the formats
// of the styles begin behind it.
size_t FirstXlsxCellFormat(const TOfficeWriterProperties& properties);

// The root element of a workbook's styles part.
QString XlsxStyleSheet(const std::vector<TCellStyle>& styles, const TOfficeWriterProperties& properties);
