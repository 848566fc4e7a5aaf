#include "framework/ExportedObjects.h"

#include <algorithm>

TEnumNames EnumNames(TExportObjectType) {
    static constexpr const char* kNames[] = {"eotTable", "eotView", "eotQuery"};
    return kNames;
}

void TExportFieldItem::Publish(TPropertyList& list) {
    list("FieldName", FieldName);
    list("Exported", Exported);
    list("TextStart", TextStart);
    list("TextWidth", TextWidth);
}

TExportFieldItem* TExportFieldList::FindField(const QString& name) {
    const auto found = std::ranges::find(*this, name, &TExportFieldItem::FieldName);
    return found == end() ? nullptr : &*found;
}

void TExportedObjectInfo::Publish(TPropertyList& list) {
    // A table read as a view, or a query as a table, would export another object.
    list("ObjType", ObjType, TUnreadable::Refused);
    list("TableName", TableName);
    list("Fields", Fields);
    list("FileName", FileName);
    list("DropExistingFile", DropExistingFile);
    list("DestTableName", DestTableName);
    list("DropExistingDestTable", DropExistingDestTable);
    list("UseMultipleFiles", UseMultipleFiles);
    // Read after UseMultipleFiles: a count that cannot be taken matters only when the rows are split by it.
    list("RecordsPerFile", RecordsPerFile,
         {.Min = 1, .Unreadable = UseMultipleFiles ? TUnreadable::Refused : TUnreadable::Kept});
    list("ExportDir", ExportDir);
    list("QuerySQL", QuerySQL);
    list("QueryParams", QueryParams);
    list("FilterSql", FilterSql);
    list("OrderSql", OrderSql);
    list("TextAllowUserDefinedWidths", TextAllowUserDefinedWidths);
}

const TExportedObjectInfo* TExportObjectList::FindObject(const QString& tableName, TExportObjectType type) const {
    const auto found = std::ranges::find_if(*this, [&](const TExportedObjectInfo& object) {
        return object.ObjType == type && object.TableName == tableName;
    });
    return found == end() ? nullptr : &*found;
}

int DefaultTextWidth(const TColumn& column) {
    constexpr int kOtherWidth = 50;
    switch (column.Type) {
    case TColumnType::Text: return column.Size > 0 ? column.Size : kOtherWidth;
    case TColumnType::Boolean: return 5;
    case TColumnType::Integer:
    case TColumnType::Decimal:
    case TColumnType::Currency:
    case TColumnType::Float: return 21;
    case TColumnType::Date: return 10;
    case TColumnType::Time: return 8;
    case TColumnType::DateTime: return 20;
    default: return kOtherWidth;
    }
}
