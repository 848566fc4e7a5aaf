#pragma once

#include "framework/QueryParameters.h"
#include "platform/db/DataSet.h"

enum class TExportObjectType { eotTable, eotView, eotQuery };
TEnumNames EnumNames(TExportObjectType);

struct TExportFieldItem {
    QString FieldName;
    bool Exported = false;
    int TextStart = 0;  // in a fixed-width text file, from 1; 0 when never set
    int TextWidth = 0;

    void Publish(TPropertyList& list);
};

// In the order of export.
struct TExportFieldList : std::vector<TExportFieldItem> {
    using vector::vector;

    // By its exact name; null when there is none.
    TExportFieldItem* FindField(const QString& name);
};

// A table, view or query of a project, and where it goes.
struct TExportedObjectInfo {
    TExportObjectType ObjType = TExportObjectType::eotTable;
    QString TableName;  // with its schema, or the name of the query
    TExportFieldList Fields;
    QString FileName;
    bool DropExistingFile = false;
    QString DestTableName;
    bool DropExistingDestTable = false;
    bool UseMultipleFiles = false;
    int RecordsPerFile = 10000;
    QString ExportDir;     // of a BLOB export
    QStringList QuerySQL;  // by lines
    TQueryParameters QueryParams;
    QString FilterSql;
    QString OrderSql;
    bool TextAllowUserDefinedWidths = false;
    int64_t SourceObjectID = -1;  // not stored: the table or view in the connected database

    bool IsQuery() const { return ObjType == TExportObjectType::eotQuery; }
    QString QueryText() const { return QuerySQL.join(u'\n'); }
    void SetQueryText(const QString& text) { QuerySQL = text.isEmpty() ? QStringList() : text.split(u'\n'); }
    void Publish(TPropertyList& list);
};

struct TExportObjectList : std::vector<TExportedObjectInfo> {
    using vector::vector;

    // By its kind and exact name; null when there is none.
    const TExportedObjectInfo* FindObject(const QString& tableName, TExportObjectType type) const;
};

// The width of a column in a fixed-width text file, until the user sets another.
int DefaultTextWidth(const TColumn& column);
