#pragma once

#include "framework/DataWriterProperties.h"
#include "framework/Graphics.h"
#include "framework/UniqueNames.h"

struct TCSVWriterProperties : TAssignableProperties<TCSVWriterProperties>, IFileWritable, IMultipleFileWritable {
    TTextWritableImplClass TextProp;
    QString ColumnDelimiter = ",";
    QString RowDelimiter = "\r\n";

    void Publish(TPropertyList& list) override;
};

struct TTextExportedField {
    QString FieldName;
    int TextStart = 0;
    int TextWidth = 0;
};

struct TTextFileWriterProperties : TAssignableProperties<TTextFileWriterProperties>,
                                   IFileWritable,
                                   IMultipleFileWritable {
    TTextWritableImplClass TextProp;
    QString RowDelimiter = "\r\n";
    int ColumnSpacing = 1;  // blanks between columns whose places the user has not set
    // Set for each object.
    bool UserDefinedWidth = false;
    std::vector<TTextExportedField> ExportedFields;

    void Publish(TPropertyList& list) override;
};

struct TXMLWriterProperties : TAssignableProperties<TXMLWriterProperties>, IFileWritable, IMultipleFileWritable {
    bool CenerateXsd = false;  // spelt as in project files
    bool EnableEncodingAttr = false;
    QString EncodingAttr = "iso-8859-1";
    // Set for each object.
    QString TableName;

    void Publish(TPropertyList& list) override;
};

QStringList GetXMLEncodingList();

struct TAccessWriterProperties : TAssignableProperties<TAccessWriterProperties>, IFileWritable {
    // Set for each object.
    QString TableName;
    bool DropExistingTable = false;
};

// A legal name for a table or column of an MS Access database that is not among the used ones. The caller adds it.
QString MakeAccessIdentifier(const QString& name, const TUsedNames& usedNames, const QString& prefix);

// The fonts and colours of a table in a document.
struct TTableLook {
    TCaptionWritableImplClass CaptionProp;
    TFont Font;
    TFont CaptionFont{.Style = fsBold};
    TColor BgColor = kWhite;
    TColor BgCaptionColor = kGray;

    void PublishLook(TPropertyList& list);
};

struct THtmlWriterProperties : TAssignableProperties<THtmlWriterProperties>,
                               IFileWritable,
                               IMultipleFileWritable,
                               TTableLook {
    void Publish(TPropertyList& list) override;
};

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
    bool AutofitColumns = true;

    void Publish(TPropertyList& list) override;
};

struct TBlob2FileWriterProperties : TAssignableProperties<TBlob2FileWriterProperties> {
    bool ExtractPicturesFromOleObjects = true;
    bool SkipNullValues = true;
    // Set for each run.
    bool DeleteExistingFiles = false;
    QString FileNameTemplate;  // with "{field_name}", "{table_name}" and "{row_index}"
    // Set for each object.
    QString OutputFolder;
    QString TableName;

    void Publish(TPropertyList& list) override;
};
