/*
 * Finds the fields that an object offers for an export type, keeps the user's field list in line
 * with them, and checks an object before the export. PrepareFields takes the names from the object
 * lists of the database, or for a query from the columns of a select that returns no rows. For
 * text exports it also gives the fields their first positions, which FindObjectProblem later
 * checks for gaps and overlaps.
 */
#include "ui/pages/ObjectFields.h"

#include <algorithm>

#include "engine/ObjectSql.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"

namespace {

using TColumns = std::vector<TColumn>;

TColumns ColumnsOf(const QString& sql, TCoreDatabase& database) {
    const std::unique_ptr<TDataSet> structure = database.CreateQuery(sql);
    structure->Open();
    return structure->Columns();
}

// None when the query cannot be opened; the export will say why.
TColumns QueryColumns(const TExportedObjectInfo& query, TCoreDatabase& database) {
    try {
        // The new line ends a "--" comment.
        return ColumnsOf(Format("select * from (%s\n) where 1=0", query.QueryText()), database);
    } catch (const EDatabaseError&) {
        return {};
    }
}

// As an export of all fields would get them.
TColumns TableColumns(const TExportedObjectInfo& table, TCoreDatabase& database) {
    // The condition is never true, so the columns arrive without any rows being read.
    const TExportedObjectInfo noRows{.ObjType = table.ObjType, .TableName = table.TableName, .FilterSql = "1=2"};
    return ColumnsOf(BuildSelectSql(noRows, database), database);
}

QStringList TableFieldNames(const TExportedObjectInfo& table, TCoreDatabase& database, TExportType type) {
    IFieldsOwner* source = FindSourceObject(table, database);
    // Queries end here with no names; PrepareFields adds their columns instead.
    if (!source)
        return {};
    // The fields are loaded at first need and reused afterwards.
    if (!source->GetFields().Refreshed())
        source->GetFields().Refresh();
    QStringList names;
    for (const TCoreField& field : source->GetFields()) {
        if (!IsBlobExport(type) || IsBlobFieldType(field.FieldType))
            names << field.Name;
    }
    return names;
}

void SetDefaultPositions(std::span<TExportFieldItem> items, const TColumns& columns) {
    // Positions count from 1 and leave no gaps: widths of 10, 20 and 5 give the starts 1, 11 and
    // 31.
    int next = 1;
    for (TExportFieldItem& item : items) {
        const auto column = std::ranges::find(columns, item.FieldName, &TColumn::Name);
        // A field without a matching column keeps its values and takes up no space.
        if (column == columns.end())
            continue;
        item.TextStart = next;
        item.TextWidth = DefaultTextWidth(*column);
        next += item.TextWidth;
    }
}

// Checks the exported fields in list order; each must start right after the one before. If the
// first covers 1 to 10, the second has to start at 11: 12 leaves a gap and 10 overlaps.
QString FindPositionProblem(const TExportFieldList& fields) {
    // The last position covered so far, in 64 bits because the sum of the widths may not fit an
    // int.
    int64_t end = 0;
    const TExportFieldItem* previous = nullptr;
    for (const TExportFieldItem& field : fields) {
        if (!field.Exported)
            continue;
        if (field.TextStart < 1 || field.TextWidth < 1)
            return GetLocalizedText("sTextStartAndWidthMustMoreZero", "Both position and width must be > 0");
        if (field.TextStart > end + 1 && !previous)
            return GetLocalizedTextFmt("sTextGapBeforeFirstField", "There is a gap before field '%s'.",
                                       field.FieldName);
        if (field.TextStart > end + 1) {
            return GetLocalizedTextFmt("sTextGapBetweenFields", "There is a gap between fields '%s' and '%s'.",
                                       previous->FieldName, field.FieldName);
        }
        // Cannot happen at the first field, where end is 0 and the start is at least 1, so
        // previous is set here.
        if (field.TextStart <= end) {
            return GetLocalizedTextFmt("sTextFieldOverlapsWithPrev", "Field '%s' overlaps with previous field '%s'.",
                                       field.FieldName, previous->FieldName);
        }
        end += field.TextWidth;
        previous = &field;
    }
    return {};
}

}  // namespace

IFieldsOwner* FindSourceObject(const TExportedObjectInfo& object, TCoreDatabase& database) {
    // An export loads the lists anew, and their items then have other IDs.
    const auto find = [&](auto& sources) -> IFieldsOwner* {
        IFieldsOwner* source = sources.FindByID(object.SourceObjectID);
        return source ? source : sources.Find(object.TableName);
    };
    if (object.IsQuery())
        return nullptr;
    return object.ObjType == TExportObjectType::eotTable ? find(database.Tables) : find(database.Views);
}

// Returns how many items at the front of the list fit the type. The caller must treat the rest as
// not shown.
size_t PrepareFields(TExportedObjectInfo& object, TCoreDatabase& database, TExportType type) {
    const TColumns queryColumns = object.IsQuery() ? QueryColumns(object, database) : TColumns();
    QStringList names = TableFieldNames(object, database, type);
    for (const TColumn& column : queryColumns)
        names << column.Name;

    TExportFieldList& fields = object.Fields;
    if (fields.empty()) {
        for (const QString& name : names)
            fields.push_back({name, true});
    }
    // Items that do not fit are moved back, not erased, so they keep their settings for another
    // type. With the fields A, B and C, of which B is a BLOB, a BLOB export gives B, A, C and
    // returns 1.
    const auto gone = std::ranges::stable_partition(
        fields, [&](const TExportFieldItem& item) { return names.contains(item.FieldName); });
    const std::span listed(fields.begin(), gone.begin());
    // A width of 0 in the first item means that no positions were given yet. Later calls skip
    // this, so the user's own values are not overwritten.
    if (type == TExportType::Text && !listed.empty() && listed.front().TextWidth == 0)
        SetDefaultPositions(listed, object.IsQuery() ? queryColumns : TableColumns(object, database));
    return listed.size();
}

QString FindObjectProblem(const TExportedObjectInfo& object, TExportType type) {
    if (UsesObjectFileName(type) && object.FileName.isEmpty())
        return GetLocalizedText("sDestinationFileIsEmpty", "Destination file name is empty.");
    if (UsesDestTableName(type) && object.DestTableName.isEmpty()) {
        return type == TExportType::Excel
                   ? GetLocalizedText("sDestinationSheetIsEmpty", "Sheet name is empty.")
                   : GetLocalizedText("sDestinationTableIsEmpty", "Destination table name is empty.");
    }
    // Positions matter just when the user sets them, so they are not checked otherwise.
    return type == TExportType::Text && object.TextAllowUserDefinedWidths ? FindPositionProblem(object.Fields)
                                                                          : QString();
}
