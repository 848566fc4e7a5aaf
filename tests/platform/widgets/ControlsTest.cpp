/*
 * Operates list, property, colour, radio and file controls as a user would and compares what they
 * then report. Lists, grid and radio group are shown in a window, addressed by object name or
 * caption, and driven by clicks and keys. Handlers for the file dialogs are registered first,
 * because the call that opens such a dialog returns only after the handler has closed it.
 */
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTreeView>

#include "platform/widgets/Buttons.h"
#include "platform/widgets/ColorBox.h"
#include "platform/widgets/DualList.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/PropertyGrid.h"
#include "tests/support/Windows.h"

using testing::ElementsAre;

namespace {

using Controls = TWindowTest;

QStringList SelectedIn(const TDualList& list) {
    QStringList captions;
    for (const TDualListItem& item : list.SelectedItems())
        captions << (item.Caption + " " + item.Choice).trimmed();
    return captions;
}

TEST_F(Controls, DualListMovesItemsAndGroupsAndKeepsTheLeftOrder) {
    TDualList list("Available Tables", "Selected Tables");
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.SetItems(
        {{"HR.A", {}, "HR", 1}, {"LOOSE"}, {"SCOTT.B", {}, "SCOTT", 3}, {"HR.C", {}, "HR"}, {"SCOTT.D", {}, "SCOTT"}});
    ShowWindow(list);
    auto& left = Find<QTreeView>(list, "tlAvailable");
    const QStringList all = RowsOf(left);
    EXPECT_THAT(all, ElementsAre("HR", "  HR.A", "  HR.C", "LOOSE", "SCOTT", "  SCOTT.B", "  SCOTT.D"));

    // A name is found whatever its case and taken once. The returned names keep the caller's
    // spelling, while the selection itself starts with SCOTT.B as asked.
    EXPECT_THAT(list.Select({"SCOTT.B", "hr.a", "SCOTT.B"}), ElementsAre("hr.a", "SCOTT.B"));
    EXPECT_EQ(list.SelectedItems().front().Data, 3);
    EXPECT_EQ(changes, 0);

    ClickRow(left, "HR");
    // HR.C is chosen both through its group and by itself and must still move once.
    ClickRow(left, "HR.C", Qt::ControlModifier);
    Click(list, "bAdd");
    DoubleClickRow(left, "SCOTT.D");
    // SCOTT.D came last but joins its group on the right, so it stands before HR.A.
    EXPECT_THAT(SelectedIn(list), ElementsAre("SCOTT.B", "SCOTT.D", "HR.A", "HR.C"));
    Screenshot(list, "dual-list");

    ClickRow(Find<QTreeView>(list, "tlSelected"), "HR.A");
    // Removing a row moves the focus to the next one, so the second Return takes HR.C.
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    EXPECT_THAT(SelectedIn(list), ElementsAre("SCOTT.B", "SCOTT.D"));
    Click(list, "bAddAll");
    EXPECT_EQ(list.SelectedCount(), 5);
    Click(list, "bRemoveAll");
    EXPECT_EQ(RowsOf(left), all);
    // One call for each action of the user, however many items move: bAdd, the double click, two
    // Returns, bAddAll and bRemoveAll.
    EXPECT_EQ(changes, 6);
}

TEST_F(Controls, OrderedDualListCarriesChoicesAlong) {
    TOrderedDualList list("Available Fields", "Order By Fields");
    list.SetChoiceColumn("Order", {"", "ASC", "DESC"});
    list.SetItems({{"A"}, {"B"}, {"C"}});
    list.resize(700, 300);
    ShowWindow(list);
    EXPECT_TRUE(list.SelectWithChoice("C", "DESC"));
    // C is already selected, so the call is refused and DESC stays.
    EXPECT_FALSE(list.SelectWithChoice("C", "ASC"));
    Click(list, "bAddAll");
    // Choice boxes are numbered by row from zero: the rows are C, A, B, so cbChoice2 is B's.
    Choose(list, "cbChoice2", "ASC");

    auto& right = Find<QTreeView>(list, "tlSelected");
    ClickRow(right, "A");
    ClickRow(right, "B", Qt::ShiftModifier);
    Press(Qt::CTRL | Qt::Key_Up);
    // The pair is at the top after the first press; the second must not swap its rows.
    Press(Qt::CTRL | Qt::Key_Up);
    EXPECT_THAT(SelectedIn(list), ElementsAre("A", "B ASC", "C DESC"));
    Screenshot(list, "ordered-dual-list");
    Click(list, "bMoveDown");
    EXPECT_THAT(SelectedIn(list), ElementsAre("C DESC", "A", "B ASC"));

    Click(list, "bRemove");
    Click(list, "bAddAll");
    EXPECT_THAT(SelectedIn(list), ElementsAre("C DESC", "A", "B"));
}

class PropertyGrid : public TWindowTest {
protected:
    PropertyGrid() {
        grid.OnEdited = [this](TPropertyRow& row) { edited << row.Caption(); };
        // Three objects are merged into each row. Name, split and count differ for object 2, and
        // the third object agreeing with the first must not bring a value back; filter is the same
        // for all and keeps its text.
        for (const int object : {1, 2, 1}) {
            name->MergeValue("file" + QString::number(object));
            split->MergeValue(object == 1);
            count->MergeValue(object);
            filter->MergeValue("a > 1\nand b < 2");
        }
        grid.resize(500, 300);
        ShowWindow(grid);
    }

    // The grid has to be declared before the rows, whose initialisers add them to it.
    TPropertyGrid grid;
    TPropertyRow* file = grid.AddCategory("File");
    TPropertyRow* name = file->AddText("File name");
    TPropertyRow* split = file->AddCheck("Split");
    TPropertyRow* count = file->AddNumber("Records", 1);
    TPropertyRow* filter = grid.AddCategory("Data")->AddText("Filter");
    QStringList edited;
};

TEST_F(PropertyGrid, VisitingARowChangesNothing) {
    for (const char* caption : {"File name", "Records", "Filter", "Split"})
        ClickRow(grid, caption);
    EXPECT_FALSE(name->Text() || split->Checked() || count->Number());
    EXPECT_EQ(filter->Text(), "a > 1\nand b < 2");
    EXPECT_THAT(edited, ElementsAre());
}

TEST_F(PropertyGrid, IsEditedByKeyboardAndAnEmptyTextIsAValue) {
    grid.setFocus();
    grid.FocusRow(name);
    // X and Y go into the name, Space ticks Split, 1 and Return fill Records. Two steps down are
    // then needed to reach Filter, as the Data heading is a row too, and Delete empties the text
    // that F2 opened.
    for (const Qt::Key key : {Qt::Key_X, Qt::Key_Y, Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_1,
                              Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_F2, Qt::Key_Delete})
        Press(key);
    grid.PostEditor();
    EXPECT_EQ(name->Text(), "xy");
    EXPECT_EQ(split->Checked(), true);
    EXPECT_EQ(count->Number(), 1);
    EXPECT_EQ(filter->Text(), "");
    EXPECT_THAT(edited, ElementsAre("File name", "Split", "Records", "Filter"));
}

TEST_F(PropertyGrid, ButtonSeesWhatWasTypedAndReadOnlyRowsStay) {
    filter->OnButtonClick = [this] { filter->SetValue(*filter->Text() + "!"); };
    ClickRow(grid, "Filter");
    Type(grid, "edValue", "c");
    Screenshot(grid, "property-grid");
    Click(grid, "aValueButton");
    Press(Qt::Key_F4);
    // The click posts "c" before the handler runs, giving "c!", and F4 presses the button again.
    EXPECT_EQ(filter->Text(), "c!!");

    split->ReadOnly = true;
    grid.FocusRow(split);
    Press(Qt::Key_Space);
    EXPECT_FALSE(split->Checked());

    grid.MoveRow(split, 0);
    EXPECT_THAT(file->Children(), ElementsAre(split, name, count));
    EXPECT_EQ(grid.FocusedRow(), split);
}

TEST_F(Controls, ColorBoxKeepsAColourWithoutAName) {
    TColorBox box;
    for (const auto& [color, text] :
         {std::pair{0xA9A9A9, "Dark Gray"}, {0xB0C4DE, "Light Steel Blue"}, {0x12AB34, "#12AB34"}}) {
        box.SetColor(QColor(color));
        EXPECT_EQ(box.currentText(), text);
        EXPECT_EQ(box.Color(), QColor(color));
    }
}

TEST_F(Controls, RadioGroupKeepsItsChoiceWhileTheItemExists) {
    TRadioGroup group("Format", {"a", "b"}, 2);
    ShowWindow(group);
    ClickButton(group, "b");
    group.SetItems({"a", "b", "c"});
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItems({"a"});
    // Index 1 no longer exists, so the choice falls back to the first item.
    EXPECT_EQ(group.ItemIndex(), 0);
}

TEST_F(Controls, FileDialogTranslatesTheFilterAndAddsTheExtension) {
    const TTempFolder folder;
    const TFileDialog dialog{.Filter = "Dumps (*.dmp)|*.dmp;*.exp|All Files (*.*)|*.*",
                             .DefaultExt = ".dmp",
                             .InitialDir = folder.Path(),
                             .FileName = "out"};
    Dialogs.Expect([](QDialog& shown) {
        // Qt reads the patterns from the brackets, so the label's own are replaced, and *.*
        // becomes * to take in names without a dot.
        EXPECT_THAT(static_cast<QFileDialog&>(shown).nameFilters(),
                    ElementsAre("Dumps (*.dmp *.exp)", "All Files (*)"));
        shown.accept();
    });
    EXPECT_EQ(dialog.Save(nullptr), folder / "out.dmp");
}

// What the folder dialog is told, which is all that the desktop's own dialog shows.
TEST_F(Controls, FolderDialogNamesItselfItsButtonAndWhatItLists) {
    const TTempFolder folder;
    WriteFile(folder / "notes.txt", "");
    QDir(folder.Path()).mkdir("Exports");
    Dialogs.Expect([&](QDialog& shown) {
        auto& dialog = static_cast<QFileDialog&>(shown);
        Screenshot(dialog, "folder-dialog");
        EXPECT_EQ(dialog.windowTitle(), "Find Directory");
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Choose");
        EXPECT_THAT(dialog.nameFilters(), ElementsAre("Directories (*)"));
        EXPECT_EQ(Find<QComboBox>(dialog, "fileTypeCombo").currentText(), "Directories");
        // The filter hides no folder.
        const auto& list = Find<QAbstractItemView>(dialog, "listView");
        // The file system model lists folders in the background, so the rows come some time after
        // the dialog is shown.
        EXPECT_TRUE(WaitUntil([&] { return list.model()->rowCount(list.rootIndex()) > 0; }));
        EXPECT_EQ(list.model()->index(0, 0, list.rootIndex()).data().toString(), "Exports");
        EXPECT_EQ(list.model()->rowCount(list.rootIndex()), 1);
        Find<QLineEdit>(dialog, "fileNameEdit").setText(folder / "Exports");
        shown.accept();
    });
    EXPECT_EQ(ChooseFolder(nullptr, folder.Path()), folder / "Exports");
}

}  // namespace
