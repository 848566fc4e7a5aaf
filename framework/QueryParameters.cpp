/*
 * Gives the field types their stored names, and looks up and merges query parameters by name.
 * Reading a data set's parameters gives an empty list, and writing them does nothing.
 */
#include "framework/QueryParameters.h"

#include <algorithm>

TEnumNames EnumNames(TFieldType) {
    static constexpr const char* kNames[] = {
        "ftUnknown",     "ftString",    "ftSmallint",  "ftInteger",       "ftWord",     "ftBoolean",    "ftFloat",
        "ftCurrency",    "ftBCD",       "ftDate",      "ftTime",          "ftDateTime", "ftBytes",      "ftVarBytes",
        "ftAutoInc",     "ftBlob",      "ftMemo",      "ftGraphic",       "ftFmtMemo",  "ftParadoxOle", "ftDBaseOle",
        "ftTypedBinary", "ftCursor",    "ftFixedChar", "ftWideString",    "ftLargeint", "ftADT",        "ftArray",
        "ftReference",   "ftDataSet",   "ftOraBlob",   "ftOraClob",       "ftVariant",  "ftInterface",  "ftIDispatch",
        "ftGuid",        "ftTimeStamp", "ftFMTBcd",    "ftFixedWideChar", "ftWideMemo"};
    // Types are stored and found by position in this list, so a new type needs its name at the
    // same place; the check covers the count, not the order.
    static_assert(std::size(kNames) == static_cast<size_t>(TFieldType::ftWideMemo) + 1);
    return kNames;
}

const TQueryParameter* TQueryParameters::FindParam(const QString& name) const {
    const auto found = std::ranges::find(*this, name, &TQueryParameter::Name);
    return found == end() ? nullptr : &*found;
}

TQueryParameters ReadDataSetParams(const TDataSet& /*dataSet*/) {
    return {};
}

void WriteDataSetParams(const TQueryParameters& /*parameters*/, TDataSet& /*dataSet*/) {}

void MergeQueryParams(const TQueryParameters& source, TQueryParameters& dest) {
    for (TQueryParameter& parameter : dest) {
        const TQueryParameter* known = source.FindParam(parameter.Name);
        // A parameter whose type differs keeps its own value, and one that only source has is not
        // added.
        if (known && known->DataType == parameter.DataType)
            parameter.Value = known->Value;
    }
}
