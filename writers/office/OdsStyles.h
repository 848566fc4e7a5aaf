#pragma once

#include "writers/office/CellStyle.h"
#include "writers/office/OfficeWriterProperties.h"

// The style of a cell is named by this and its index.
constexpr const char* kOdsCellStylePrefix = "Cell";

// The element of a spreadsheet's styles part that has the cell styles with their data styles.
QString OdsCommonStyles(const std::vector<TCellStyle>& styles, const TOfficeWriterProperties& properties);
