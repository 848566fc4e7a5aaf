#pragma once

#include <QString>

class QPainter;
class QRect;
class QWidget;
class TvqMetadataField;
class TvqQueryBuilder;

// How a field is shown in its datasource's window. A null field is the asterisk.

QString FieldNameText(const TvqQueryBuilder& builder, const TvqMetadataField* field);
QString FieldTypeText(const TvqQueryBuilder& builder, const TvqMetadataField& field);

// Draws the columns that the builder's FieldsListOptions ask for, in the list's font and colours.
void DrawFieldRow(QPainter& painter, const QWidget& list, const TvqQueryBuilder& builder, const TvqMetadataField* field,
                  const QRect& rect, bool selected);
