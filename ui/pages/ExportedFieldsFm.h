#pragma once

#include <QAction>

#include "framework/ExportTypes.h"
#include "framework/ExportedObjects.h"
#include "framework/widgets/BaseFm.h"
#include "platform/widgets/PropertyGrid.h"

class IFieldsOwner;
class TCoreDatabase;

// The page that edits the exported objects in place: their destinations, filters, orders and fields.
class TExportedFieldsFrame : public TBaseFrame {
public:
    explicit TExportedFieldsFrame(QWidget* parent = nullptr);

    void SetExportType(TExportType type) { type_ = type; }
    void SetExportDir(const QString& folder) { exportDir_ = folder; }
    // The page refers to both until Clear, which must come before either is replaced.
    void BuildObjectTree(TCoreDatabase& database, TExportObjectList& objects);
    void Clear();
    // Tells the user of the first problem and selects its object.
    bool Validate();

private:
    using TSqlDialog = bool (*)(TCoreDatabase&, IFieldsOwner&, QString&);

    void SetupActions();
    TExportedObjectInfo* ObjectOf(const QTreeWidgetItem* node) const;

    void ClearGrid();
    void RebuildGrid();
    template <typename T>
    TPropertyRow* Bind(TPropertyRow* row, T TExportedObjectInfo::*setting);
    void AddDestinationRows();
    void AddDataRows();
    void AddFieldRows();
    void UpdatePositionRows();
    void ApplyGrid();

    void SetRowText(TPropertyRow& row, const std::optional<QString>& text);
    void BrowseFile(TPropertyRow& row);
    void EditSql(TPropertyRow& row, TSqlDialog dialog);

    // Null when another kind of row has the focus.
    TPropertyRow* FocusedFieldRow() const;
    void UpdateActions();
    void CheckFields(const std::function<bool(bool checked)>& newState);
    void MoveField(int step);
    void ResetFields();

    TCoreDatabase* database_ = nullptr;
    TExportObjectList* objects_ = nullptr;
    TExportType type_ = TExportType::None;
    QString exportDir_;

    // What the grid stands for. The n-th field row is the n-th field item of the only object.
    std::vector<TExportedObjectInfo*> shown_;
    std::vector<std::function<void(TExportedObjectInfo&)>> applyRows_;
    TPropertyRow* userWidthsRow_ = nullptr;
    TPropertyRow* fieldsCategory_ = nullptr;

    CONTROL(QTreeWidget, tlExportedObjects);
    CONTROL(TPropertyGrid, vgTableProps);
    CONTROL(QAction, aCheckAllFields, "Check All");
    CONTROL(QAction, aUncheckAllFields, "Uncheck All");
    CONTROL(QAction, aInvertFields, "Invert");
    CONTROL(QAction, aMoveUpField, "Move Up");
    CONTROL(QAction, aMoveDownField, "Move Down");
    CONTROL(QAction, aResetFields, "Reset to defaults");
};
