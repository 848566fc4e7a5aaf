#pragma once

#include "framework/PropertyList.h"
#include "platform/db/FieldType.h"

class TDataSet;

TEnumNames EnumNames(TFieldType);

struct TQueryParameter {
    TFieldType DataType = TFieldType::ftUnknown;
    QString Name;
    QString Value;  // "Null" stands for a null value

    void Publish(TPropertyList& list) {
        list("DataType", DataType);
        list("Name", Name);
        list("Value", Value);
    }
    bool operator==(const TQueryParameter&) const = default;
};

struct TQueryParameters : std::vector<TQueryParameter> {
    using vector::vector;

    // By its exact name; null when there is none.
    const TQueryParameter* FindParam(const QString& name) const;
};

// The parameters of a data set's statement. Neither source lists or binds any, so a statement with a marker fails
// when it is opened.
TQueryParameters ReadDataSetParams(const TDataSet& dataSet);
void WriteDataSetParams(const TQueryParameters& parameters, TDataSet& dataSet);

// Each parameter of dest takes the value of the one in source with its name and type.
void MergeQueryParams(const TQueryParameters& source, TQueryParameters& dest);
