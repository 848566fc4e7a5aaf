/*
 * Shows the exported objects in a tree and edits the settings of the selected ones in a property
 * grid. Each new selection empties the grid and builds it again for the selected objects, and each
 * bound row leaves behind a function that copies its value back. An edit runs those functions, so
 * the objects are up to date without a separate save step. The object and row pointers belong
 * together: they are filled by the rebuild and dropped before the rows or the tree go. Validate
 * walks the tree at the end and stops at the first object that needs attention.
 */
#include "ui/pages/ExportedFieldsFm.h"

#include <algorithm>
#include <map>

#include <QDir>
#include <QToolButton>

#include "engine/ExportFunx.h"
#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "framework/widgets/BaseDM.h"
#include "framework/widgets/MessageDialogs.h"
#include "framework/widgets/TreeListHelper.h"
#include "platform/system/SystemFunx.h"
#include "platform/widgets/Buttons.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SvgIcon.h"
#include "ui/pages/ObjectFields.h"
#include "ui/query/ClauseSyntax.h"
#include "ui/query/DataFilterBuilderF.h"
#include "ui/query/OrderBuilderF.h"

namespace {

using TObject = TExportedObjectInfo;

// Reached by Tab after the grid, but a click leaves the keyboard in the grid, on the row that the button acts on.
QToolButton* ToolButton(QAction* action) {
    auto* button = new QToolButton;
    // The first letter is replaced: the action aMoveUpField gives a button named bMoveUpField.
    button->setObjectName("b" + action->objectName().mid(1));
    // The button takes its icon, text and enabled state from the action, so UpdateActions need not
    // know the buttons.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A mixed row leaves each object its own value.
void CopyValue(const TPropertyRow& row, QString& setting) {
    setting = row.Text().value_or(setting);
}

// A row merged from a checked and an unchecked object has no state of its own, so both objects
// stay as they are.
void CopyValue(const TPropertyRow& row, bool& setting) {
    setting = row.Checked().value_or(setting);
}

// If two objects have 100 and 500 records per file, the row holds no single number and they keep
// 100 and 500. Once the user types 200, both get 200.
void CopyValue(const TPropertyRow& row, int& setting) {
    setting = row.Number().value_or(setting);
}

// An empty list passes without a question, because PrepareFields fills such a list with every
// field checked. The question comes up when there are items and none of them is checked.
bool ConfirmNoFields(const TObject& object) {
    if (object.Fields.empty() || std::ranges::any_of(object.Fields, &TExportFieldItem::Exported))
        return true;
    return ConfirmYesNo(GetLocalizedTextFmt(
        "sTableWithoutSelectedFields",
        "Exported fields are not defined for the table '%s'.\r\nDo you wish to continue?", object.TableName));
}

// A filter or sorting typed into its row is caught when the page is left.
bool KeepsItsClauses(const TObject& object, TDatabaseKind kind) {
    // Queries get no filter and sorting rows in the grid, so there is nothing to check.
    if (object.IsQuery())
        return true;
    const QString name = object.TableName + ":\r\n";
    if (const std::optional<QString> error = FilterSyntaxError(kind, object.FilterSql);
        error && !WarningYesNo(name + KeepFilterQuestion(*error)))
        return false;
    // Reached when the filter is correct or the user keeps it as it is. The sorting can then still
    // send the user back to the object.
    const std::optional<QString> error = OrderSyntaxError(kind, object.OrderSql);
    return !error || WarningYesNo(name + KeepOrderQuestion(*error));
}

}  // namespace

// Lays out the page and wires the tree to the grid: a selection rebuilds the rows, a move of the
// focus updates the actions, and an edit goes to the objects at once.
TExportedFieldsFrame::TExportedFieldsFrame(QWidget* parent) : TBaseFrame(parent) {
    // Reset has no button here; it is reached from the context menu of the grid.
    const Row fieldButtons{ToolButton(aCheckAllFields), ToolButton(aUncheckAllFields),
                           ToolButton(aInvertFields),   Stretch,
                           ToolButton(aMoveUpField),    ToolButton(aMoveDownField)};
    SplitRow{Grow(tlExportedObjects, 1), Grow(Column{vgTableProps, fieldButtons.Spacing(2)}.Spacing(4), 2)}.In(this);
    tlExportedObjects->setHeaderLabel("Tables to Export");
    // Several objects can be selected, and the grid then edits them together.
    tlExportedObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tlExportedObjects->setUniformRowHeights(true);
    tlExportedObjects->setIndentation(14);
    tlExportedObjects->setMinimumWidth(220);
    vgTableProps->SetHeaderWidth(235);
    Connect(tlExportedObjects, &QTreeWidget::itemSelectionChanged, this, [this] { RebuildGrid(); });
    Connect(vgTableProps, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    // ApplyGrid must come first, because UpdatePositionRows reads the flag from the object and not
    // from the row. In the other order the Position and Width rows would follow the old state of
    // the check box.
    vgTableProps->OnEdited = [this](const TPropertyRow& row) {
        ApplyGrid();
        if (&row == userWidthsRow_)
            UpdatePositionRows();
    };
    SetupActions();
}

void TExportedFieldsFrame::SetupActions() {
    aMoveUpField->setIcon(SvgIcon("move-up"));
    aMoveUpField->setShortcut(Qt::CTRL | Qt::Key_Up);
    aMoveDownField->setIcon(SvgIcon("move-down"));
    aMoveDownField->setShortcut(Qt::CTRL | Qt::Key_Down);
    // Adding the actions to the grid makes their shortcuts work there and also supplies the
    // entries of its context menu.
    vgTableProps->addActions({aCheckAllFields, aInvertFields, aUncheckAllFields, NewSeparator(this), aMoveUpField,
                              aMoveDownField, NewSeparator(this), aResetFields});
    vgTableProps->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The three check actions share CheckFields and differ in the function that turns the old
    // state of a row into the new one.
    WhenTriggered(aCheckAllFields, [this] { CheckFields([](bool) { return true; }); });
    WhenTriggered(aUncheckAllFields, [this] { CheckFields([](bool) { return false; }); });
    WhenTriggered(aInvertFields, [this] { CheckFields(std::logical_not()); });
    WhenTriggered(aMoveUpField, [this] { MoveField(-1); });
    WhenTriggered(aMoveDownField, [this] { MoveField(1); });
    WhenTriggered(aResetFields, [this] { ResetFields(); });
    UpdateActions();
}

// Groups the objects by kind, and by schema where the database has schemas. A leaf stores the
// index of its object in the list, while group and schema nodes store nothing, which is how
// ObjectOf tells them apart.
void TExportedFieldsFrame::BuildObjectTree(TCoreDatabase& database, TExportObjectList& objects) {
    Clear();
    database_ = &database;
    objects_ = &objects;
    const auto addGroup = [this](int image, const QString& caption) {
        return TreeListHelper::AddRootNode(tlExportedObjects, image, {}, caption);
    };
    // In the order of TExportObjectType.
    QTreeWidgetItem* const groups[] = {addGroup(kImageTables, GetLocalizedText("sTables", "Tables")),
                                       addGroup(kImageViews, GetLocalizedText("sViews", "Views")),
                                       addGroup(kImageQueries, GetLocalizedText("sQueries", "Queries"))};
    // The key includes the kind, so a schema with both tables and views gets one node under each
    // group.
    std::map<std::pair<TExportObjectType, QString>, QTreeWidgetItem*> schemas;
    // The index grows once per object, where its leaf is added, so it matches the position in the
    // list whatever group the leaf goes to.
    for (int index = 0; const TObject& object : objects) {
        QTreeWidgetItem* parent = groups[static_cast<int>(object.ObjType)];
        const bool isQualified = database.SupportsSchemas() && !object.IsQuery();
        if (const QString schema = ExtractSchemaName(object.TableName); isQualified && !schema.isEmpty()) {
            // A reference to the map slot: it is null at the first object of a schema, and the
            // node stored through it serves the later ones.
            QTreeWidgetItem*& node = schemas[{object.ObjType, schema}];
            if (!node)
                node = TreeListHelper::AddChildNode(parent, GetObjectGroupImageIndex(object.ObjType), {}, schema);
            parent = node;
        }
        TreeListHelper::AddChildNode(parent, GetObjectImageIndex(object.ObjType), index++,
                                     isQualified ? ExtractObjectName(object.TableName) : object.TableName);
    }
    // A kind of which nothing is exported has no group, and each group that stays shows its arrow, however many stay.
    for (QTreeWidgetItem* group : groups) {
        // Deleting an item also takes it out of the tree. This waits until all objects are placed,
        // since only then is it known which groups are empty.
        if (group->childCount() == 0)
            delete group;
    }
    tlExportedObjects->expandAll();

    // Skips group and schema nodes, so that the page opens on an object. Making it current also
    // selects it, and that fills the grid. With no objects the iterator ends at null and nothing
    // is selected.
    QTreeWidgetItemIterator first(tlExportedObjects);
    while (*first && !ObjectOf(*first))
        ++first;
    tlExportedObjects->setCurrentItem(*first);
}

void TExportedFieldsFrame::Clear() {
    // Goes first, while the objects still exist, because closing an open editor can write its
    // value into them.
    ClearGrid();
    // Without this, clearing the tree could signal a changed selection and start RebuildGrid in
    // the middle of it.
    const QSignalBlocker noRebuild(tlExportedObjects);
    tlExportedObjects->clear();
}

// A text still being typed is posted first, so that it is checked too. Objects are then visited in
// tree order. A problem found by FindObjectProblem stops the walk outright, whereas missing fields
// and wrong clauses can be accepted by the user.
bool TExportedFieldsFrame::Validate() {
    vgTableProps->PostEditor();
    for (QTreeWidgetItemIterator node(tlExportedObjects); *node; ++node) {
        const TObject* object = ObjectOf(*node);
        if (!object)
            continue;
        const QString problem = FindObjectProblem(*object, type_);
        if (!problem.isEmpty())
            ShowWarning(problem);
        else if (ConfirmNoFields(*object) && KeepsItsClauses(*object, database_->Kind))
            continue;
        // Replaces the whole selection, so the grid shows just the object that the user has to
        // correct.
        tlExportedObjects->setCurrentItem(*node, 0, QItemSelectionModel::ClearAndSelect);
        return false;
    }
    return true;
}

// The pointer leads into the list itself, so it holds as long as the list is not resized or
// replaced.
TObject* TExportedFieldsFrame::ObjectOf(const QTreeWidgetItem* node) const {
    const QVariant index = TreeListHelper::NodeData(node);
    return index.isValid() ? &objects_->at(index.toInt()) : nullptr;
}

// The order matters. Posting the editor can run ApplyGrid, which still needs the old objects and
// rows. The pointers are then dropped before the rows are deleted, so that a focus change during
// the deletion finds no field category and UpdateActions leaves the rows alone.
void TExportedFieldsFrame::ClearGrid() {
    vgTableProps->PostEditor();
    shown_.clear();
    applyRows_.clear();
    userWidthsRow_ = nullptr;
    fieldsCategory_ = nullptr;
    vgTableProps->Clear();
    UpdateActions();
}

void TExportedFieldsFrame::RebuildGrid() {
    ClearGrid();
    // Selected group and schema nodes add nothing, so selecting just a group leaves the grid
    // empty.
    for (const QTreeWidgetItem* node : tlExportedObjects->selectedItems()) {
        if (TObject* object = ObjectOf(node))
            shown_.push_back(object);
    }
    if (shown_.empty())
        return;
    // One query among the selected objects is enough to hide the filter and sorting rows for all
    // of them.
    const bool hasQuery = std::ranges::any_of(shown_, &TObject::IsQuery);
    AddDestinationRows();
    if (!hasQuery)
        AddDataRows();
    // Field rows stand for the items of a single object. A query gets them for a text export
    // alone, where they carry positions and widths.
    if (shown_.size() == 1 && (!hasQuery || type_ == TExportType::Text))
        AddFieldRows();
}

// Ties a row to one setting of the shown objects. The values of all of them are merged into the
// row now, and the stored function copies the row back later. The row pointer it holds stays valid
// until ClearGrid, which drops the functions before the rows.
template <typename T>
TPropertyRow* TExportedFieldsFrame::Bind(TPropertyRow* row, T TObject::*setting) {
    for (const TObject* object : shown_)
        row->MergeValue(object->*setting);
    applyRows_.push_back([row, setting](TObject& object) { CopyValue(*row, object.*setting); });
    return row;
}

// Builds the rows that the export type calls for. It must run before AddFieldRows, which looks at
// userWidthsRow_ to decide whether fields get positions.
void TExportedFieldsFrame::AddDestinationRows() {
    TPropertyRow& group =
        *vgTableProps->AddCategory(UsesObjectFileName(type_) ? GetLocalizedText("sTableInfoFile", "File")
                                                             : GetLocalizedText("sTableInfoCommon", "Common"));
    if (IsBlobExport(type_)) {
        TPropertyRow* row = Bind(group.AddText(GetLocalizedText("sDirName", "Directory")), &TObject::ExportDir);
        // The dialog starts in the folder of the row, or in the export folder when the selected
        // objects differ.
        row->OnButtonClick = [this, row] { SetRowText(*row, ChooseFolder(this, row->Text().value_or(exportDir_))); };
    }
    if (UsesObjectFileName(type_)) {
        TPropertyRow* row = Bind(group.AddText(GetLocalizedText("sFileName", "File name")), &TObject::FileName);
        row->OnButtonClick = [this, row] { BrowseFile(*row); };
        Bind(group.AddCheck(GetLocalizedText("sDropExistingFile", "Delete file if exists")),
             &TObject::DropExistingFile);
    }
    if (SupportsMultipleFiles(type_)) {
        Bind(group.AddCheck(GetLocalizedText("sSplitToSeveralFiles", "Split to several files")),
             &TObject::UseMultipleFiles);
        Bind(group.AddNumber(GetLocalizedText("sRowsPerFile", "Records per file"), 1), &TObject::RecordsPerFile);
    }
    if (UsesDestTableName(type_)) {
        const bool isSheet = type_ == TExportType::Excel;
        Bind(group.AddText(isSheet ? GetLocalizedText("sSheetName", "Sheet name")
                                   : GetLocalizedText("sTableName", "Table name")),
             &TObject::DestTableName);
        Bind(group.AddCheck(isSheet ? GetLocalizedText("sDropExistingSheet", "Drop sheet if exists")
                                    : GetLocalizedText("sDropExistingTable", "Drop table if exists")),
             &TObject::DropExistingDestTable);
    }
    // Positions belong to the fields of one object, so the option is left out when several are
    // selected.
    if (type_ == TExportType::Text && shown_.size() == 1) {
        TPropertyRow& options = *group.AddCategory(GetLocalizedText("sAdvancedProps", "Options"));
        userWidthsRow_ =
            Bind(options.AddCheck(GetLocalizedText("SetOffestsAndWidthManually", "Allow user-defined widths")),
                 &TObject::TextAllowUserDefinedWidths);
    }
}

void TExportedFieldsFrame::AddDataRows() {
    TPropertyRow& group = *vgTableProps->AddCategory(GetLocalizedText("sDataRootRowCaption", "Data"));
    TPropertyRow* filter = Bind(group.AddText(GetLocalizedText("sDataFilter", "Filter")), &TObject::FilterSql);
    TPropertyRow* order = Bind(group.AddText(GetLocalizedText("sDataOrder", "Sorting")), &TObject::OrderSql);
    // Runs after the two functions bound above, since ApplyGrid keeps the order of the list. It
    // therefore trims what they have just copied.
    applyRows_.push_back([](TObject& object) {
        object.FilterSql = TrimRightBlanks(object.FilterSql);
        object.OrderSql = TrimRightBlanks(object.OrderSql);
    });
    filter->OnButtonClick = [this, filter] { EditSql(*filter, TfmDataFilterBuilder::EditFilter); };
    order->OnButtonClick = [this, order] { EditSql(*order, TfmOrderBuilder::EditOrder); };
}

// Needs exactly one shown object. PrepareFields moves the fields that fit the export type to the
// front and returns their number, and rows are made for those alone. That keeps row n and item n
// together.
void TExportedFieldsFrame::AddFieldRows() {
    TObject& object = *shown_.front();
    fieldsCategory_ =
        vgTableProps->AddCategory(IsBlobExport(type_) ? GetLocalizedText("sExportBLOBFields", "BLOB Fields to Export")
                                                      : GetLocalizedText("sExportFields", "Fields to Export"));
    const size_t count = PrepareFields(object, *database_, type_);
    if (count == 0 && IsBlobExport(type_))
        fieldsCategory_->SetCaption(GetLocalizedText("sNoBlobFields", "There are no BLOB fields in the object"));
    for (const TExportFieldItem& item : std::span(object.Fields).first(count)) {
        TPropertyRow* row = fieldsCategory_->AddCheck(item.FieldName);
        row->SetIcon(TdmBase::ObjectImage(kImageField));
        row->SetValue(item.Exported);
        // The columns of a query cannot be switched off here. UpdateActions also disables the
        // check actions for such rows, while moving and resetting remain possible.
        row->ReadOnly = object.IsQuery();
    }
    if (userWidthsRow_)
        UpdatePositionRows();
}

// Walks the field rows and the items of the object side by side, giving each row its Position and
// Width or taking them away.
void TExportedFieldsFrame::UpdatePositionRows() {
    const TObject& object = *shown_.front();
    for (auto item = object.Fields.begin(); TPropertyRow * row : fieldsCategory_->Children()) {
        // The old child rows go in either case: switching the option off must remove them, and
        // switching it on must not add a second pair.
        row->DeleteChildren();
        if (object.TextAllowUserDefinedWidths) {
            row->AddNumber("Position", 1)->SetValue(item->TextStart);
            row->AddNumber("Width", 1)->SetValue(item->TextWidth);
        }
        ++item;
    }
}

// Writes the whole grid back, not just the edited row. Rows with mixed values change nothing, so
// this does no harm to the other settings.
void TExportedFieldsFrame::ApplyGrid() {
    for (TObject* object : shown_) {
        for (const auto& apply : applyRows_)
            apply(*object);
    }
    // Set when the fields of a single object are shown, so front() below is that object.
    if (!fieldsCategory_)
        return;
    for (auto item = shown_.front()->Fields.begin(); const TPropertyRow* row : fieldsCategory_->Children()) {
        CopyValue(*row, item->Exported);
        // The children were added as Position, then Width, so the first is the start and the last
        // is the width. There are none while user-defined widths are off.
        if (const std::vector<TPropertyRow*> place = row->Children(); !place.empty()) {
            CopyValue(*place.front(), item->TextStart);
            CopyValue(*place.back(), item->TextWidth);
        }
        ++item;
    }
}

// No text means that the dialog was cancelled, and the row stays as it was.
void TExportedFieldsFrame::SetRowText(TPropertyRow& row, const std::optional<QString>& text) {
    if (!text)
        return;
    row.SetValue(*text);
    ApplyGrid();
}

void TExportedFieldsFrame::BrowseFile(TPropertyRow& row) {
    const QString ext = GetExportTypeFileExt(type_);
    const TFileDialog sdSaveDestFile{
        .Filter = GetLocalizedTextFmt("sExportFileFilterFmt", "%s Files (*%s)|*%s|All Files (*.*)|*.*",
                                      GetExportTypeName(type_), ext, ext),
        .DefaultExt = ext,
        .InitialDir = exportDir_,
        .FileName = row.Text().value_or(QString()),
        .OverwritePrompt = false};  // "Delete file if exists" decides that
    std::optional<QString> file = sdSaveDestFile.Save(this);
    // A file in the export folder is kept by its name alone: with the folder D:/Out,
    // D:/Out/emp.csv becomes emp.csv, while D:/Other/emp.csv keeps its path. Comparing as QDir
    // ignores a separator at the end.
    if (file && QDir(ExtractFilePath(*file)) == QDir(exportDir_))
        file = ExtractFileName(*file);
    SetRowText(row, file);
}

void TExportedFieldsFrame::EditSql(TPropertyRow& row, TSqlDialog dialog) {
    // The dialog needs the fields of one object even if several are selected. The focused one is
    // taken if it is among them, otherwise the first, since a node can have the focus without
    // being selected.
    TObject* focused = ObjectOf(tlExportedObjects->currentItem());
    const bool isShown = std::ranges::count(shown_, focused) > 0;
    IFieldsOwner* source = FindSourceObject(isShown ? *focused : *shown_.front(), *database_);
    // Without a source object no dialog opens. An accepted text goes to all shown objects; if they
    // differed, the dialog started empty.
    if (QString text = row.Text().value_or(QString()); source && dialog(*database_, *source, text))
        SetRowText(row, text);
}

TPropertyRow* TExportedFieldsFrame::FocusedFieldRow() const {
    TPropertyRow* row = fieldsCategory_ ? vgTableProps->FocusedRow() : nullptr;
    // The Position and Width rows have a field row as their parent, so they do not count as field
    // rows.
    return row && row->Parent() == fieldsCategory_ ? row : nullptr;
}

// Besides the look of the buttons, this keeps the preconditions of CheckFields and MoveField,
// which use the field category and the focused row without testing them.
void TExportedFieldsFrame::UpdateActions() {
    const TPropertyRow* row = FocusedFieldRow();
    for (QAction* action : {aCheckAllFields, aUncheckAllFields, aInvertFields})
        action->setEnabled(row && !row->ReadOnly);
    aMoveUpField->setEnabled(row && row->Index() > 0);
    // With three fields, the rows 0 and 1 can move down and the row 2 cannot.
    aMoveDownField->setEnabled(row && row->Index() + 1 < fieldsCategory_->childCount());
    aResetFields->setEnabled(row);
}

void TExportedFieldsFrame::CheckFields(const std::function<bool(bool)>& newState) {
    for (TPropertyRow* row : fieldsCategory_->Children())
        row->SetValue(newState(row->Checked().value_or(false)));
    ApplyGrid();
}

// The row and the item must move together, or the next ApplyGrid would write the settings of one
// field into another. Moving row 2 up swaps the items 2 and 1.
void TExportedFieldsFrame::MoveField(int step) {
    TPropertyRow* row = FocusedFieldRow();
    const int index = row->Index();
    vgTableProps->MoveRow(row, index + step);
    std::swap(shown_.front()->Fields[index], shown_.front()->Fields[index + step]);
    // The focus stays on the moved row, but its index is new, and at either end one of the move
    // actions has to go off.
    UpdateActions();
}

void TExportedFieldsFrame::ResetFields() {
    if (!ConfirmYesNo(GetLocalizedText("sResetFieldOrder", "Do you wish to restore the original fields order?")))
        return;
    // An empty list makes PrepareFields start anew, so checks and positions return to their
    // defaults along with the order.
    shown_.front()->Fields.clear();
    RebuildGrid();
}
