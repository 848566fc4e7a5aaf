#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "engine/ExportOptions.h"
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
    const auto box = [&](const QString& row) { return FindRow(Grid(), row).siblingAtColumn(1); };
    const auto shows = [&](const QStringList& rows, const std::function<void()>& tick) {
        std::vector<QVariant> before;
        for (const QString& row : rows)
            before.push_back(box(row).data(Qt::CheckStateRole));
        const QRegion painted = Repainted(*Grid().viewport(), tick);
        for (int index = 0; const QString& row : rows) {
            EXPECT_NE(box(row).data(Qt::CheckStateRole), before[index++]) << row.toStdString();
            EXPECT_TRUE(painted.contains(Grid().visualRect(box(row)))) << row.toStdString();
        }
    };
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_F2}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        for (const QString row : {"NAME", "Delete file if exists"}) {
            ClickRow(Grid(), row);
            shows({row}, [&] { QTest::keyClick(&Grid(), key); });
        }
    }
    ClickRow(Grid(), "ID");
    shows({"ID", "NAME", "CITY"}, [&] { Click(Wizard(), "aInvertFields"); });

    // Several objects share the rows of their settings.
    SelectObject("ORDERS", Qt::ControlModifier);
    ClickRow(Grid(), "Delete file if exists");
    shows({"Delete file if exists"}, [&] { QTest::keyClick(&Grid(), Qt::Key_Space); });
}

}  // namespace

namespace {

// Tab goes round in reading order; the list begins with its first control, wherever the keyboard was.
QStringList TabOrderFrom(const QString& first) {
    QStringList chain = TabChain();
    std::rotate(chain.begin(), chain.begin() + std::max<qsizetype>(0, chain.indexOf(first)), chain.end());
    return chain;
}

// Each page and each dialog of the wizard is read from the top left, and its row of buttons last.
TEST_F(Keyboard, TabGoesRoundEveryPageAndDialogInReadingOrder) {
    const QStringList buttons{"bOptions", "bHelp", "bBack", "bNext", "bCancel"};
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS", "ORDERS"});
    AddQuery(*project, "First", "select 1");
    project->SaveToFile(ProjectFile);
    Dialogs.Expect([&](QDialog&) {
        EXPECT_EQ(TabOrderFrom("Step 1. Source Database"), QStringList({"Step 1. Source Database", "bCancel"}));
        Press(Qt::Key_Escape);
    });
    Start({ProjectFile});
    ShowWindow(Wizard());

    struct TCase {
        QString Page;
        QString Tab;
        QStringList Controls;
    };
    const TCase cases[] = {
        {"Welcome", {}, {"bOptions", "bHelp", "bNext", "bCancel"}},
        {"Source Database",
         {},
         QStringList{"cbDatabase", "edLogin", "edPassword", "cbConnectAs", "bOLEDBTestConnection"} + buttons},
        {"Export type", {}, QStringList{"CSV (Comma-separated values)", "cbExportDir", "buSelectExportDir"} + buttons},
        {"Objects to export data", "Tables (2)",
         QStringList{"pcSourceObjectsToExport/QTabBar", "tlAvailable", "bAddAll", "bRemoveAll", "tlSelected"} +
             buttons},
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
        if (!test.Tab.isEmpty())
            Choose(Wizard(), test.Page == "Data Export Options" ? "pcExportOptions" : "pcSourceObjectsToExport",
                   test.Tab);
        if (test.Page == "Fields to Export")
            ClickRow(Grid(), "NAME");  // the commands of the fields act on it
        EXPECT_EQ(TabOrderFrom(test.Controls.front()), test.Controls);
    }

    const QStringList clauseButtons{"bOk", "bCancel", "bHelp"};
    const auto expectDialog = [&](const QStringList& design, const QStringList& sql = {}) {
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
        EXPECT_EQ(TabOrderFrom("pcPages/QTabBar"),
                  QStringList({"pcPages/QTabBar", "cbBoolOperator", "bAddCondition", "bAddGroup", "cbBoolOperator",
                               "bAddCondition", "bAddGroup", "bRemove", "cbField", "cbOperator", "edValue", "bRemove",
                               "cbField", "cbOperator", "edValue", "bRemove"}) +
                      rest);
        Choose(dialog, "pcPages", "SQL View");
        EXPECT_EQ(TabOrderFrom("pcPages/QTabBar"), QStringList({"pcPages/QTabBar", "seSQLEdit"}) + rest);
        Click(dialog, "bCancel");
    });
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
        Dialogs.Expect([&](QDialog& shortcut) {
            EXPECT_EQ(TabOrderFrom("edShortcutName"), QStringList({"edShortcutName", "edProjectFile", "cbEnableLog",
                                                                   "edLogFile", "cbOpenLogFile", "bOk", "bCancel"}));
            Click(shortcut, "bCancel");
        });
        ClickButton(dialog, "Save");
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
    EXPECT_THAT(shown, testing::IsSupersetOf({"Check All", "Invert", "Uncheck All", "Move Up"}));
}

}  // namespace
