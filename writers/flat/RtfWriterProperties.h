/*
 * Declares the page, look and column settings of an RTF export, with defaults for upright A4.
 */
#pragma once

#include "framework/DataWriterProperties.h"
#include "writers/flat/TableLook.h"

// The numeric order is used as an index into the enum names, the size list and the writer's paper
// sizes. psCustom has to stay last, since the size list ends before it.
enum class TPageSize { psA3, psA4, psA5, psB4, psB5, psLetter, psLegal, psCustom };
TEnumNames EnumNames(TPageSize);

// The custom size has no name, and is the size of every unknown one.
QStringList GetPageSizeList();
QString PageSizeToStr(TPageSize size);
TPageSize StrToPageSize(const QString& text);

enum class TPageOrientation { poPortrait, poLandscape };
TEnumNames EnumNames(TPageOrientation);

// Lengths are millimetres.
struct TRTFPageProperties {
    TPageSize PageSize = TPageSize::psA4;
    TPageOrientation PageOrientation = TPageOrientation::poPortrait;
    int LeftMargin = 30;
    int RightMargin = 15;
    int TopMargin = 20;
    int BottomMargin = 20;
    int PageWidth = 210;  // of the custom size, upright
    int PageHeight = 297;
    QString HeaderText;
    QString FooterText;

    void Publish(TPropertyList& list);
};

struct TRtfWriterProperties : TAssignableProperties<TRtfWriterProperties>,
                              IFileWritable,
                              IMultipleFileWritable,
                              TTableLook {
    TRTFPageProperties PageProp;
    // When set, columns get widths from their content, shrunk to the page where needed; otherwise
    // they share the page equally.
    bool AutofitColumns = true;

    void Publish(TPropertyList& list) override;
};
