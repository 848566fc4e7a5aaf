/*
 * Declares the caption and data settings that the office writers share, each style publishing its
 * own fields.
 */
#pragma once

#include "framework/DataWriterProperties.h"
#include "framework/Graphics.h"

struct TDocumentParagraphStyle {
    TFont Font{.Name = "Arial", .Size = 12};
    TColor BackgroundColor = kWhite;

    void Publish(TPropertyList& list);
};

// Adds nothing to the base, so data starts out as Arial 12 on white.
struct TDataParagraphStyle : TDocumentParagraphStyle {};

struct TCaptionParagraphStyle : TDocumentParagraphStyle {
    TCaptionParagraphStyle();
};

// Of ODT, ODS, DOCX and XLSX.
struct TOfficeWriterProperties : TAssignableProperties<TOfficeWriterProperties>, IFileWritable {
    TCaptionWritableImplClass CaptionProp;
    TCaptionParagraphStyle CaptionStyle;
    TDataParagraphStyle DataStyle;

    void Publish(TPropertyList& list) override;
};
