#pragma once

#include "framework/DataWriterProperties.h"
#include "framework/UniqueNames.h"

enum class TDBFFileVersion { fvxBase3, fvxFoxPro, fvxBase4, fvxClipper };
TEnumNames EnumNames(TDBFFileVersion);
QString DBFVersionToStr(TDBFFileVersion version);
TDBFFileVersion StrToDBFVersion(const QString& text);

enum class TDBFFileCharSet { fccAnsi, fccOem };
TEnumNames EnumNames(TDBFFileCharSet);
QString DBFCharsetToStr(TDBFFileCharSet charset);
TDBFFileCharSet StrToDBFCharset(const QString& text);

struct TDBFWriterProperties : TAssignableProperties<TDBFWriterProperties>, IFileWritable {
    TDBFFileVersion DBFVersion = TDBFFileVersion::fvxBase3;
    TDBFFileCharSet DBFCharset = TDBFFileCharSet::fccAnsi;

    void Publish(TPropertyList& list) override;
};

// What xBase allows of a name: capitals, digits and "_", from the first letter on. It may be empty.
QString LegalDbfName(const QString& name);
// A file name of at most eight characters, without extension, that is not among the used ones. The caller adds it.
QString MakeDbfFileName(const QString& name, const TUsedNames& usedNames);
