/*
 * Presses keys in the wizard and its dialogs and checks where the focus, the current page and the
 * values end up. The tests share the fixture TWizardJourney, under the alias Keyboard, which holds
 * the wizard and the answers to its dialogs. Most tests build a project, walk the wizard to a
 * page, show the window and then compare what the keys did. A dialog's handler is queued with
 * Dialogs.Expect before the step that opens the dialog, because the dialog is answered while that
 * step is still running. FocusName and TabOrderFrom turn the focus into names that can be
 * compared.
 */
#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "engine/ExportOptions.h"
#include "engine/OraExportOptions.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/PropertyGrid.h"
#include "tests/journeys/WizardDriver.h"
#include "ui/projects/SaveProjectDialogF.h"

namespace {

using Keyboard = TWizardJourney;

// A user sees the box of the row that the key ticked at once; the row stays selected, so nothing else repaints it.
TEST_F(Keyboard, EveryWayOfTickingShowsAtOnce) {
    StartWith(*NewProject(TExportType::CSV, {"CUSTOMERS", "ORDERS"}), "Fields to Export");
    ShowWindow(Wizard());
    // The cell is looked up by its caption at every call, so no index is kept across a tick that
    // may change the model.
    const auto box = [&](const QString& row) { return FindRow(Grid(), row).siblingAtColumn(1); };
    // Reads the check states, runs the tick, then asks two things of every row: that its state
    // differs from the one before and that its box was painted during the tick.
    const auto shows = [&](const QStringList& rows, const std::function<void()>& tick) {
        std::vector<QVariant> before;
        for (const QString& row : rows)
            before.push_back(box(row).data(Qt::CheckStateRole));
        const QRegion painted = Repainted(*Grid().viewport(), tick);
        for (int index = 0; const QString& row : rows) {
            EXPECT_NE(box(row).data(Qt::CheckStateRole), before[index++]) << row.toStdString();
            // QRegion::contains with a rectangle is true as soon as the two overlap, so a repaint
            // of part of the box is enough here.
            EXPECT_TRUE(painted.contains(Grid().visualRect(box(row)))) << row.toStdString();
        }
    };
    // The keys follow each other on the same two rows, so a box that starts ticked goes to
    // unticked, ticked and unticked again. The check compares with the state just before each key,
    // so neither the start value nor the order of the keys matters.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_F2}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        for (const QString row : {"NAME", "Delete file if exists"}) {
            ClickRow(Grid(), row);
            shows({row}, [&] { QTest::keyClick(&Grid(), key); });
        }
    }
    ClickRow(Grid(), "ID");
    // Only ID was clicked, but the command turns over all three fields, so the boxes of the other
    // two rows must be repainted as well.
    shows({"ID", "NAME", "CITY"}, [&] { Click(Wizard(), "aInvertFields"); });

    // Several objects share the rows of their settings.
    SelectObject("ORDERS", Qt::ControlModifier);
    ClickRow(Grid(), "Delete file if exists");
    shows({"Delete file if exists"}, [&] { QTest::keyClick(&Grid(), Qt::Key_Space); });
}

// Return on a button that has the keyboard presses that button, and not Next, the default.
TEST_F(Keyboard, ReturnPressesTheButtonThatHasTheKeyboard) {
    StartWith(*NewProject(TExportType::CSV, {"CUSTOMERS"}), "Fields to Export");
    ShowWindow(Wizard());
    // The focus is set directly, not by Tab, so the test does not depend on the tab order of the
    // page.
    Find(Wizard(), "bBack").setFocus();
    Screenshot(Wizard(), "back-has-the-keyboard");
    Press(Qt::Key_Return);
    EXPECT_EQ(Page(), "Objects to export data");
}

// Tab from a value goes on to the next value that takes typing, never into a check box as text, and past the last one
// out of the grid, so that the keyboard is not kept in it.
TEST_F(Keyboard, TabFromAValueGoesToTheNextOneAndOutOfTheGrid) {
    StartWith(*NewProject(TExportType::CSV, {"CUSTOMERS"}), "Fields to Export");
    ShowWindow(Wizard());
    ClickRow(Grid(), "File name");
    QStringList visited;
    // The walk starts in File name and goes forward twice, back once and forward three times.
    // Filter is therefore reached twice, and the last Tab is the one that leaves the grid.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Tab), QKeySequence(Qt::Key_Tab), QKeySequence(Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::Key_Tab), QKeySequence(Qt::Key_Tab), QKeySequence(Qt::Key_Tab)}) {
        Press(keys);
        const QString focused = QApplication::focusWidget()->objectName();
        // The editor is called edValue whichever row it stands in, so the caption of the focused
        // row tells the stops apart. Outside the grid the name of the control itself is taken.
        visited << (focused == "edValue" ? Grid().FocusedRow()->Caption() : focused);
    }
    // Here bOptions follows the grid directly. With the field row NAME current, the next test
    // expects bCheckAllFields and its neighbours in between.
    EXPECT_EQ(visited,
              QStringList({"Records per file", "Filter", "Records per file", "Filter", "Sorting", "bOptions"}));
}

}  // namespace

namespace {

// Tab goes round in reading order; the list begins with its first control, wherever the keyboard was.
QStringList TabOrderFrom(const QString& first) {
    QStringList chain = TabChain();
    // With the chain bBack, bNext, a, b and a as the first control, the index is 2 and the result
    // is a, b, bBack, bNext. A missing name gives -1, which max turns into 0: the chain then stays
    // as it is and the comparison fails with the whole list, where a negative offset would rotate
    // from before the beginning. If a name occurs more than once, the first one counts.
    std::rotate(chain.begin(), chain.begin() + std::max<qsizetype>(0, chain.indexOf(first)), chain.end());
    return chain;
}

// Each page and each dialog of the wizard is read from the top left, and its row of buttons last.
TEST_F(Keyboard, TabGoesRoundEveryPageAndDialogInReadingOrder) {
    // The row that ends each page's list. Welcome spells out its own, because it has no bBack.
    const QStringList buttons{"bOptions", "bHelp", "bBack", "bNext", "bCancel"};
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS", "ORDERS"});
    // The one query and the two tables give the captions Queries (1) and Tables (2) by which the
    // tabs are chosen below.
    AddQuery(*project, "First", "select 1");
    project->SaveToFile(ProjectFile);
    Dialogs.Expect([&](QDialog&) {
        // bOk is not among the stops: it is disabled until a page is chosen, and Tab passes over
        // disabled controls.
        EXPECT_EQ(TabOrderFrom("Step 1. Source Database"), QStringList({"Step 1. Source Database", "bCancel"}));
        Press(Qt::Key_Escape);
    });
    Start({ProjectFile});
    ShowWindow(Wizard());

    // One stop of the walk: a page, the tab to turn to on it, and the controls in the order in
    // which Tab must reach them. An empty Tab means that no tab is chosen first.
    struct TCase {
        QString Page;
        QString Tab;
        QStringList Controls;
    };
    // The cases run on one wizard in the order of its pages. Views has no bRemoveAll, unlike
    // Tables, since no view has been chosen that could be removed.
    const TCase cases[] = {
        {"Welcome", {}, {"bOptions", "bHelp", "bNext", "bCancel"}},
        {"Source Database",
         {},
         QStringList{"cbDatabase", "edLogin", "edPassword", "cbConnectAs", "bOLEDBTestConnection"} + buttons},
        {"Export type", {}, QStringList{"CSV (Comma-separated values)", "cbExportDir", "buSelectExportDir"} + buttons},
        {"Objects to export data", "Tables (2)",
         QStringList{"pcSourceObjectsToExport/QTabBar", "tlAvailable", "bAddAll", "bRemoveAll", "tlSelected"} +
             buttons},
        {"Objects to export data", "Views",
         QStringList{"pcSourceObjectsToExport/QTabBar", "tlAvailable", "bAddAll", "tlSelected"} + buttons},
        {"Objects to export data", "Queries (1)",
         QStringList{"pcSourceObjectsToExport/QTabBar", "tlExportedQueries", "New query", "Edit query", "Delete query",
                     "Rename"} +
             buttons},
        {"Fields to Export",
         {},
         QStringList{"tlExportedObjects", "vgTableProps", "bCheckAllFields", "bUncheckAllFields", "bInvertFields",
                     "bMoveUpField", "bMoveDownField"} +
             buttons},
        {"Data Export Options", "CSV Options",
         QStringList{"pcExportOptions/QTabBar", "cbCSVFieldDelimiter", "cbCSVLineDelimiter", "cbCSVQuoteChar",
                     "cbCSVExportColumnNames"} +
             buttons},
        {"Data Export Options", "Data Formatting Options",
         QStringList{"pcExportOptions/QTabBar", "cbDecimalSymbol", "cbDigitGroupingSymbol", "cbCurrencySymbol",
                     "cbCurrDecimalSymbol", "cbCurrDigits", "cbCurrDigitGroupingSymbol", "cbDateFormat", "cbTimeFormat",
                     "cbDateTimeFormat", "edBooleanTrue", "edBooleanFalse", "edNullValue"} +
             buttons},
        {"Data Export Options", "Performance Options",
         QStringList{"pcExportOptions/QTabBar", "cbUseTransactions", "cbUseForwardOnlyCursors", "cbUseMultipleThreads",
                     "cbUseExportTimeout"} +
             buttons},
        {"Data Export Options", "Result File Options",
         QStringList{"pcExportOptions/QTabBar", "cbDeleteExistingFiles", "cbAddExportDate"} + buttons},
        {"Summary", {}, QStringList{"reSummary", "bSaveProject"} + buttons},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE((test.Page + " " + test.Tab).toStdString());
        GoTo(test.Page);
        // Two pages of the table have tabs, and each has its own tab widget. A case for another
        // page with tabs needs its name added here, or it would look in pcSourceObjectsToExport.
        if (!test.Tab.isEmpty())
            Choose(Wizard(), test.Page == "Data Export Options" ? "pcExportOptions" : "pcSourceObjectsToExport",
                   test.Tab);
        if (test.Page == "Fields to Export")
            ClickRow(Grid(), "NAME");  // the commands of the fields act on it
        // The first expected name is also the point from which the chain is read, so each list
        // must begin with the page's first control.
        EXPECT_EQ(TabOrderFrom(test.Controls.front()), test.Controls);
    }

    const QStringList clauseButtons{"bOk", "bCancel", "bHelp"};
    // Queues a check of the next dialog: its stops as it opens and, if sql is given, its stops on
    // the SQL View tab. It ends with bCancel, so the project stays unchanged for the dialogs that
    // follow.
    const auto expectDialog = [&](const QStringList& design, const QStringList& sql = {}) {
        // The lists are captured by value, because the handler runs after this lambda has
        // returned, when the temporary lists passed to it are gone.
        Dialogs.Expect([=](QDialog& dialog) {
            EXPECT_EQ(TabOrderFrom(design.front()), design) << AllTextOf(dialog).toStdString();
            if (!sql.isEmpty()) {
                Choose(dialog, "pcPages", "SQL View");
                EXPECT_EQ(TabOrderFrom(sql.front()), sql);
            }
            Click(dialog, "bCancel");
        });
    };
    GoTo("Fields to Export");
    ClickRow(Grid(), "Filter");
    Dialogs.Expect([&](QDialog& dialog) {
        ShowWindow(dialog);
        const QStringList rest{"buCheck", "buClear", "bOk", "bCancel", "bHelp"};
        EXPECT_EQ(TabOrderFrom("pcPages/QTabBar"),
                  QStringList({"pcPages/QTabBar", "cbBoolOperator", "bAddCondition", "bAddGroup"}) + rest);
        Click(dialog, "bAddGroup");
        Click(dialog, "bAddCondition");  // of the outer list, below the group
        // One click on bAddCondition, yet two conditions: the new group brings one of its own. The
        // list reads the outer operator and its two buttons, the same three for the group with its
        // bRemove, then the group's condition and last the outer one. The names repeat, so only
        // their sequence tells the levels apart.
        EXPECT_EQ(TabOrderFrom("pcPages/QTabBar"),
                  QStringList({"pcPages/QTabBar", "cbBoolOperator", "bAddCondition", "bAddGroup", "cbBoolOperator",
                               "bAddCondition", "bAddGroup", "bRemove", "cbField", "cbOperator", "edValue", "bRemove",
                               "cbField", "cbOperator", "edValue", "bRemove"}) +
                      rest);
        Choose(dialog, "pcPages", "SQL View");
        EXPECT_EQ(TabOrderFrom("pcPages/QTabBar"), QStringList({"pcPages/QTabBar", "seSQLEdit"}) + rest);
        Click(dialog, "bCancel");
    });
    // Opens the dialog of the row clicked last, here Filter, so the handler above has to be in
    // place by now.
    Click(Grid(), "aValueButton");
    ClickRow(Grid(), "Sorting");
    expectDialog(QStringList{"pcPages/QTabBar", "tlAvailable", "bAddAll", "tlSelected"} + clauseButtons,
                 QStringList{"pcPages/QTabBar", "seSQLEdit"} + clauseButtons);
    Click(Grid(), "aValueButton");

    expectDialog({"cbConfirmExit", "cbShowProjectLoadedMsg", "cbAskSaveProject", "cbAskLoadProject", "bOk", "bCancel"});
    Click(Wizard(), "aPreferences");
    expectDialog({"tlRecentProjects", "reProjectDescription", "cbDontShowAgain", "bOk", "bCancel"});
    Click(Wizard(), "aLoadProject");

    Dialogs.Expect([&](QDialog& dialog) {
        EXPECT_EQ(TabOrderFrom("edProjectFile"), QStringList({"edProjectFile", "cbCreateShortcut", "cbScheduleTask",
                                                              "cbDontShowAgain", "bOk", "bCancel", "bHelp"}));
        SetChecked(dialog, "cbCreateShortcut");
        // Queued from inside the outer handler, since the shortcut dialog opens over the save
        // dialog when Save is pressed.
        Dialogs.Expect([&](QDialog& shortcut) {
            EXPECT_EQ(TabOrderFrom("edShortcutName"), QStringList({"edShortcutName", "edProjectFile", "cbEnableLog",
                                                                   "edLogFile", "cbOpenLogFile", "bOk", "bCancel"}));
            Click(shortcut, "bCancel");
        });
        ClickButton(dialog, "Save");
        // After the shortcut is cancelled the save dialog may still be open. It is then cancelled
        // too, so that it does not stay behind.
        if (dialog.isVisible())
            Click(dialog, "bCancel");
    });
    TExportOptions options;
    ShowSaveProjectDialog(ProjectFile, options, [](const QString&) { return true; });
}

}  // namespace

namespace {

// As the menu key does; that key comes to the program as a request for a menu, which the toolkit's tests cannot send.
TEST_F(Keyboard, ShiftF10OpensTheMenuOfTheFocusedControl) {
    StartWith(*NewProject(TExportType::CSV, {"CUSTOMERS"}), "Fields to Export");
    ShowWindow(Wizard());
    ClickRow(Grid(), "NAME");
    QStringList shown;
    QTimer watch;
    // An open menu can run an event loop of its own, and Press would then not return until the
    // menu closes. The timer still fires in that loop, so every 10 ms it looks for a menu, notes
    // its entries and closes it.
    Connect(&watch, &QTimer::timeout, &watch, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                shown << action->text();
            menu->close();
        }
    });
    watch.start(10);
    Press(Qt::SHIFT | Qt::Key_F10);
    watch.stop();
    // Compares as a superset, so the menu may hold further entries, and separators, whose text is
    // empty, do no harm.
    EXPECT_THAT(shown, testing::IsSupersetOf({"Check All", "Invert", "Uncheck All", "Move Up"}));
}

}  // namespace

namespace {

// Gives a name for the control that has the keyboard: the object name if there is one, the text
// for a button without one, the class name for anything else, and an empty string when nothing has
// the focus. So a format's radio button reads as CSV (Comma-separated values), but the OK button
// as bOk. Pending events are handled first, as a change of focus may still be among them.
QString FocusName() {
    QCoreApplication::processEvents();
    const QWidget* control = QApplication::focusWidget();
    if (!control)
        return {};
    if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && control->objectName().isEmpty())
        return button->text();
    return control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName();
}

// The keys that turn the tabs must never reach the list or spin box that has the keyboard, where they would change a
// value with no other sign.
TEST_F(Keyboard, CtrlTabAndCtrlPageTurnTheTabsAndChangeNoValue) {
    StartWith(*NewProject(TExportType::Text, {"CUSTOMERS"}), "Data Export Options");
    ShowWindow(Wizard());
    auto& tabs = Find<QTabWidget>(Wizard(), "pcExportOptions");
    // A snapshot of the lists and spin boxes on all tabs, hidden ones included, so that a value
    // changed on a tab just left is noticed too.
    const auto values = [&] {
        QStringList texts;
        for (const QComboBox* box : tabs.findChildren<QComboBox*>())
            texts << box->objectName() + "=" + box->currentText();
        for (const QAbstractSpinBox* box : tabs.findChildren<QAbstractSpinBox*>())
            texts << box->objectName() + "=" + box->text();
        // The order in which Qt finds children can change when a widget is raised, so the texts
        // are sorted before they are compared.
        texts.sort();
        return texts;
    };
    const QStringList before = values();
    Find(Wizard(), "cbTextRowDelimiter").setFocus();

    // The steps form one walk, each starting on the tab where the one before ended, so they cannot
    // be reordered. There are four tabs: the fourth step forward comes back to Text Options, and
    // the step back from there goes round to Result File Options.
    const std::pair<QKeySequence, QString> steps[] = {
        {Qt::CTRL | Qt::Key_PageDown, "Data Formatting Options"},  // from a fixed list
        {Qt::CTRL | Qt::Key_Tab, "Performance Options"},           // from the editable list it opens on
        {Qt::CTRL | Qt::Key_Tab, "Result File Options"},
        {Qt::CTRL | Qt::Key_PageDown, "Text Options"},  // round
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, "Result File Options"},
        {Qt::CTRL | Qt::Key_PageUp, "Performance Options"},
    };
    for (const auto& [keys, tab] : steps) {
        SCOPED_TRACE((keys.toString() + " to " + tab).toStdString());
        Press(keys);
        // The text of a tab can contain the mark of its shortcut letter, which the expected names
        // leave out.
        EXPECT_EQ(tabs.tabText(tabs.currentIndex()).remove(u'&'), tab);
        // Turning the tab is not enough: the focus must move on to the new tab as well, or the
        // next keys would go to a control that is hidden.
        EXPECT_TRUE(tabs.currentWidget()->isAncestorOf(QApplication::focusWidget())) << FocusName().toStdString();
        EXPECT_EQ(values(), before);
    }
    // The walk ended on Performance Options, so this box is visible and can take the focus. The
    // last press starts from it and must leave its number alone.
    Find(Wizard(), "edMaxThreadCount").setFocus();
    Press(Qt::CTRL | Qt::Key_PageUp);
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()), "Data Formatting Options");
    EXPECT_EQ(values(), before);
}

// Where the keyboard is must be seen, and typing goes where the page asks for it.
TEST_F(Keyboard, APageEnteredByKeyShowsItsFirstControlWithTheKeyboard) {
    StartWith(*NewProject(TExportType::CSV, {"CUSTOMERS"}), "Source Database");
    ShowWindow(Wizard());
    Press(Qt::ALT | Qt::Key_N);
    // Next has to connect before the page changes, so the test waits for it. ASSERT stops the test
    // here, because the later steps make sense only on the new page.
    ASSERT_TRUE(WaitUntil([&] { return Page() == "Export type"; }));
    EXPECT_EQ(FocusName(), "CSV (Comma-separated values)");
    // Qt sets this attribute on a window once the focus has been moved by the keyboard, and styles
    // use it to decide whether to draw the focus mark.
    EXPECT_TRUE(Wizard().testAttribute(Qt::WA_KeyboardFocusChange));

    Press(Qt::ALT | Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return Page() == "Objects to export data"; }));
    auto& tabs = Find<QTabBar>(Wizard(), "pcSourceObjectsToExport/qt_tabwidget_tabbar");
    EXPECT_EQ(QApplication::focusWidget(), &tabs);
    // The mark of the focus has the colour of the current tab's line.
    const auto marked = [&] {
        // Counts the pixels of the current tab that have exactly the highlight colour. The tab's
        // own line is counted with and without the focus, so only the difference between two
        // counts says something about the mark.
        const QImage picture = tabs.grab(tabs.tabRect(tabs.currentIndex())).toImage();
        const QRgb highlight = tabs.palette().color(QPalette::Highlight).rgb();
        qsizetype count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixel(x, y) == highlight;
        }
        return count;
    };
    const qsizetype focused = marked();
    Screenshot(Wizard(), "objects-tab-focused");
    Press(Qt::Key_Tab);
    // Tab has moved the focus away by now, so this second count is the one without the mark. The
    // difference must be more than the tab's height: for a tab 20 pixels high, at least 21 pixels,
    // so a few stray ones do not pass as a mark.
    EXPECT_GT(focused, marked() + tabs.tabRect(tabs.currentIndex()).height());

    Press(Qt::ALT | Qt::Key_N);
    ASSERT_TRUE(WaitUntil([&] { return Page() == "Fields to Export"; }));
    OpenRowDialog("Filter", [&](QDialog& dialog) {
        Press(Qt::ALT | Qt::Key_S);
        EXPECT_EQ(FocusName(), "seSQLEdit");
        // The characters go to whichever widget has the focus, not to the editor by name, so the
        // text arrives only if Alt+S has really moved the keyboard there.
        QTest::keyClicks(QApplication::focusWidget(), "ID > 2");
        Screenshot(dialog, "filter-sql-view");
        EXPECT_EQ(TextOf(dialog, "seSQLEdit"), "ID > 2");
        Click(dialog, "bCancel");
    });
}

// The window manager may leave the keyboard nowhere when a dialog closes right after its own message.
TEST_F(Keyboard, ClosingADialogGivesTheKeyboardBackToItsOpener) {
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    AddQuery(*project, "First", "select 1 from SHOP.CUSTOMERS");
    StartWith(*project, "Objects to export data");
    ShowWindow(Wizard());
    // Activation comes from the window system some time after the dialog closes, hence the wait.
    // Both parts are needed: the wizard can be the active window while no control in it has the
    // focus, and then isAncestorOf gets null and is false.
    const auto wizardHasTheKeyboard = [&] {
        return WaitUntil([&] {
            return QApplication::activeWindow() == &Wizard() && Wizard().isAncestorOf(QApplication::focusWidget());
        });
    };

    Choose(Wizard(), "pcSourceObjectsToExport", "Queries (1)");
    ClickRow(Find<QAbstractItemView>(Wizard(), "tlExportedQueries"), "First");
    Dialogs.Expect([&](QDialog& dialog) {
        Type(dialog, "seSQLEdit", "select 2 from SHOP.CUSTOMERS");
        // The changed text makes Escape ask first. The message opens while Press is running, so
        // its answer must be queued before the key.
        Dialogs.ExpectMessage("Do you wish to keep the changes?", "Yes");
        Press(Qt::Key_Escape);
    });
    ClickButton(Wizard(), "Edit query");
    WaitForDialogs();
    EXPECT_TRUE(wizardHasTheKeyboard());

    GoTo("Fields to Export");
    OpenRowDialog("Filter", [&](QDialog& dialog) {
        Choose(dialog, "pcPages", "SQL View");
        Type(dialog, "seSQLEdit", "NAME = ");
        // The condition lacks its right side, so OK brings up a message. Yes lets the dialog close
        // straight after it, which is the order of events that this test is about.
        Dialogs.ExpectMessage("The filter is not a condition.", "Yes");
        Click(dialog, "bOk");
    });
    EXPECT_TRUE(wizardHasTheKeyboard());
}

// Return answers with the default button, also where a theme would let the box that has the keyboard take the key.
TEST_F(Keyboard, ReturnPressesTheDefaultButtonOfADialogThatBeginsWithABox) {
    NewProject(TExportType::CSV, {"CUSTOMERS"})->SaveToFile(ProjectFile);
    Dialogs.Expect([](QDialog&) {
        EXPECT_EQ(FocusName(), "Step 1. Source Database");  // OK waits for a choice
        // Down moves from the first entry to the second and chooses it, which enables OK. Space on
        // the chosen entry changes nothing, and Return must then press OK, which leads to the page
        // of the second entry, Export type.
        Press(Qt::Key_Down);
        Press(Qt::Key_Space);
        Press(Qt::Key_Return);
    });
    Start({ProjectFile});
    ASSERT_TRUE(WaitUntil([&] { return Page() == "Export type"; }));

    GoTo("Summary");
    Dialogs.Expect([](QDialog& dialog) {
        EXPECT_EQ(FocusName(), "bOk");
        Screenshot(dialog, "result");
        Press(Qt::Key_Return);
        // Had the box taken the key, it would now be ticked.
        EXPECT_FALSE(Find<QAbstractButton>(dialog, "cbOpenFolder").isChecked());
    });
    // Both answers are queued before Next, since the question about saving follows the result
    // dialog with no step of the test in between.
    Dialogs.ExpectMessage("Save Current Project", "Cancel");
    Next();
    WaitForDialogs();
}

// A dialog marks where the keyboard is from its opening, as it marks every stop to which Tab moves it afterwards.
TEST_F(Keyboard, ADialogMarksTheControlThatHasTheKeyboardFromItsOpening) {
    NewProject(TExportType::CSV, {"CUSTOMERS"})->SaveToFile(ProjectFile);
    // Queues a check that the named control has the focus and shows it as soon as the dialog
    // opens. Without a choice the dialog is cancelled; with one, that entry is pressed and then
    // OK.
    const auto expectMarked = [&](const QString& control, const QString& picture, const QString& choice = {}) {
        Dialogs.Expect([=](QDialog& dialog) {
            EXPECT_EQ(FocusName(), control);
            EXPECT_TRUE(ShowsFocus(*QApplication::focusWidget())) << control.toStdString();
            Screenshot(dialog, picture);
            if (choice.isEmpty())
                return Click(dialog, "bCancel");
            ClickButton(dialog, choice);
            Click(dialog, "bOk");
        });
    };
    expectMarked("Step 1. Source Database", "goto-opened", "Step 4. Fields to Export");
    Start({ProjectFile});
    ShowWindow(Wizard());
    ASSERT_TRUE(WaitUntil([&] { return Page() == "Fields to Export"; }));
    for (const char* row : {"Filter", "Sorting"}) {
        ClickRow(Grid(), row);
        // The tab bar inside a QTabWidget bears this name, given by Qt, so it shows that the focus
        // starts on the tabs and not in the first field.
        expectMarked("qt_tabwidget_tabbar", QString("%1-opened").arg(row).toLower());
        Click(Grid(), "aValueButton");
        WaitForDialogs();
    }
    // A dialog that begins with a box opens on its default button, which Return then presses.
    expectMarked("bOk", "preferences-opened");
    Click(Wizard(), "aPreferences");
    WaitForDialogs();
}

// A walk to a later page that the utility's page stops shows that page under its message, and leaves the keyboard on
// the type that the page has chosen, where Space changes nothing.
TEST_F(Keyboard, AWalkThatTheExportTypePageStopsLeavesTheKeyboardOnTheChosenType) {
    const auto project = NewProject(TExportType::OraExport, {"CUSTOMERS"});
    // The path names a file that does not exist, so the Export type page cannot accept its
    // settings and the walk has to stop there.
    project->ExportOptionsAs<TOraExportOptions>().UtilityLocation = Home / "missing/exp";
    // StartWith does the whole walk itself, so the message has to be expected through its last
    // argument. Queued after the call, the handler would come too late.
    StartWith(*project, "Data Export Options", [&] {
        Dialogs.Expect([&](QDialog& dialog) {
            EXPECT_THAT(AllTextOf(dialog), HasText("Unable to locate 'exp' file."));
            // Checked while the message is still open: the page that stopped the walk must already
            // be the one behind it.
            EXPECT_TRUE(Find(Wizard(), "rgDataFormat").isVisible());
            Screenshot(Wizard(), "walk-stopped");
            ClickButton(dialog, "OK");
        });
    });
    EXPECT_EQ(Page(), "Export type");
    EXPECT_EQ(FocusName(), "Oracle Export Utility");
    Press(Qt::Key_Space);
    // The text of the chosen type, or an empty string if none is chosen, so a Space that cleared
    // the choice would fail the comparison too.
    const auto checked = [&] {
        for (const QRadioButton* button : Find(Wizard(), "rgDataFormat").findChildren<QRadioButton*>()) {
            if (button->isChecked())
                return button->text();
        }
        return QString();
    };
    EXPECT_EQ(checked(), "Oracle Export Utility");
    Screenshot(Wizard(), "walk-stopped-focus");
}

}  // namespace

namespace {

// The letter of an entry in an open menu chooses that entry alone. Each entry of the Options menu has one.
TEST_F(Keyboard, EachEntryOfAMenuHasALetterOfItsOwn) {
    Start();
    const QList<QMenu*> menus = Wizard().findChildren<QMenu*>();
    // Makes sure that the search has found the main menu. Without it the loop could pass without
    // having looked at that menu at all.
    ASSERT_THAT(menus, testing::Contains(&Find<QMenu>(Wizard(), "pmMainMenu")));
    for (QMenu* menu : menus) {
        // Starts empty for each menu, because a letter has to be unique only among the entries
        // that are open together.
        QHash<int, QString> letters;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // An entry &Open gives Alt+O; a text without a marked letter gives an empty sequence.
            // The combined key code then serves as the key of the hash.
            const QKeySequence letter = QKeySequence::mnemonic(action->text());
            EXPECT_TRUE(!letter.isEmpty() || menu->objectName() != "pmMainMenu") << action->text().toStdString();
            if (letter.isEmpty())
                continue;
            // With &Save and &Stop in one menu the second finds Alt+S taken, and the message names
            // both entries.
            EXPECT_FALSE(letters.contains(letter[0].toCombined()))
                << menu->objectName().toStdString() << ": " << letters.value(letter[0].toCombined()).toStdString()
                << ", " << action->text().toStdString();
            letters[letter[0].toCombined()] = action->text();
        }
    }
}

}  // namespace
