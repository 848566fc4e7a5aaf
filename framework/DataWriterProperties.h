#pragma once

#include <type_traits>

#include "framework/PropertyList.h"

// How values become text. A null character is no separator.
struct TDataWriterFormats {
    // Those of the user's locale.
    TDataWriterFormats();

    QChar DecimalSeparator;
    QChar DecimalThousandSeparator;
    QString DateFormat;
    QString TimeFormat;
    QString DateTimeFormat;
    QString CurrencyString;
    QChar CurrencyDecimalSeparator;
    int CurrencyDigits;
    QChar CurrencyThousandSeparator;
    QString BooleanTrue = "true";
    QString BooleanFalse = "false";
    QString NullValue = "null";

    void Publish(TPropertyList& list);
};

struct TCaptionWritableImplClass {
    bool WriteCaptions = true;

    void Publish(TPropertyList& list) { list("WriteCaptions", WriteCaptions); }
};

struct TTextWritableImplClass {
    bool WriteCaptions = false;
    bool QuoteText = false;
    QChar QuoteChar = u'"';

    void Publish(TPropertyList& list) {
        list("WriteCaptions", WriteCaptions);
        list("QuoteText", QuoteText);
        list("QuoteChar", QuoteChar);
    }
};

// What the engine sets for each object, in the settings that have these parts. They are not stored.
struct IFileWritable {
    QString FileName;
    bool DropExistingFile = false;
};

struct IMultipleFileWritable {
    bool UseMultipleFiles = false;
    int RecordsPerFile = 0;
};

struct TExportedObjectInfo;

// What the engine hands the settings of each object beside its file: the object, and what its project says for all.
struct TObjectSettings {
    const TExportedObjectInfo& Object;
    QString ExportDir;
    bool DeleteExistingFiles = false;
    QString BlobFileTemplate;
};

// The settings of an export type.
class TDataWriterProperties {
public:
    virtual ~TDataWriterProperties() = default;

    TDataWriterFormats DataFormats;

    // Copies everything from settings of the same class, and from others the data formats.
    virtual void Assign(const TDataWriterProperties& source) { DataFormats = source.DataFormats; }
    virtual void Publish(TPropertyList& list) { list("DataFormats", DataFormats); }
    // Takes what differs from object to object, such as the table that an object becomes.
    virtual void SetObjectSettings([[maybe_unused]] const TObjectSettings& settings) {}
};

// Gives a settings class its Assign. The class derives from it with itself as Self, and, where it builds on the
// settings of another type, with those as Base:
//
//     struct TXWriterProperties : TAssignableProperties<TXWriterProperties, TCSVWriterProperties> { ... };
//
// Assign then copies the whole class from settings of the same class, what Base has from settings of Base, and from
// others the data formats. A class that derives from the settings of another type in any other way would be assigned
// as that type, and its own options lost: IsWholeAssignable tells such a class, and CreateWriterProperties refuses to
// build so.
template <typename Self, typename Base = TDataWriterProperties>
class TAssignableProperties;

// Whether Assign copies the whole of the settings class from another of its class.
template <typename Properties>
constexpr bool IsWholeAssignable = [] {
    if constexpr (requires { typename Properties::TAssigned; })
        return std::is_same_v<typename Properties::TAssigned, Properties>;
    return false;
}();

template <typename Self, typename Base>
class TAssignableProperties : public Base {
    static_assert(std::is_same_v<Base, TDataWriterProperties> || IsWholeAssignable<Base>,
                  "The settings that these build on are themselves assigned only in part.");

public:
    using TAssigned = Self;

    void Assign(const TDataWriterProperties& source) override {
        if (const auto* same = dynamic_cast<const Self*>(&source))
            static_cast<Self&>(*this) = *same;
        else
            Base::Assign(source);
    }
};
