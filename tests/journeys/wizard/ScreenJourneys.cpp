/*
 * Opens a wizard on the smallest screen and checks that its pages, and the dialogs reached from
 * them, lie within the space that screen leaves to windows. Each test walks the wizard forward and
 * measures one window after another through the same fixture, which also takes a picture of each.
 * Handlers for dialogs are queued before the click that opens them, and each closes its dialog so
 * that the walk can go on.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTabWidget>

#include "tests/journeys/WizardDriver.h"

namespace {

// A rectangle of 800 by 500 at (10, 20) becomes "800x500+10+20", for the failure messages.
std::string TextOf(const QRect& rect) {
    return QString("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y()).toStdString();
}

// The smallest screen there is; the tests have one of 800 x 500, at twice the density.
QScreen* SmallestScreen() {
    const QList<QScreen*> screens = QApplication::screens();
    // The result is dereferenced at once, so there must be at least one screen. Of several screens
    // equal in area the first is taken.
    return *std::ranges::min_element(screens, {}, [](const QScreen* screen) {
        return screen->availableGeometry().width() * screen->availableGeometry().height();
    });
}

class SmallScreen : public TWizardJourney {
protected:
    // Set in the constructor, so the screen is chosen before the body of any test starts the
    // wizard.
    SmallScreen() { Screen = SmallestScreen(); }

    // The window lies, frame and all, within what the screen leaves to windows, and these controls within the window.
    void ExpectFits(QWidget& window, const QString& picture, const QStringList& controls = {}) const {
        const QRect room = Screen->availableGeometry();
        // A window manager takes its time to move a window.
        const bool fits = WaitUntil([&] { return room.contains(window.frameGeometry()); }, 3000);
        EXPECT_EQ(window.screen(), Screen) << picture.toStdString();
        EXPECT_TRUE(fits) << picture.toStdString() << ": " << TextOf(window.frameGeometry()) << " within "
                          << TextOf(room);
        for (const QString& name : controls) {
            const QWidget& control = Find(window, name);
            EXPECT_TRUE(control.isVisible()) << name.toStdString();
            // A control can count as visible and still lie outside the window, so its place is
            // checked too. In a window of 800 by 500, a button 120 wide at x = 700 ends at 820 and
            // fails.
            EXPECT_TRUE(window.rect().contains(QRect(control.mapTo(&window, QPoint()), control.size())))
                << picture.toStdString() << ": " << name.toStdString();
        }
        Screenshot(window, "small-" + picture);
    }

    void ExpectPageFits(const QString& picture) const { ExpectFits(Wizard(), picture, {"bBack", "bNext", "bCancel"}); }

    void ExpectDialogFits(const QString& picture) {
        // The handler runs after this function has returned, so it holds a copy of the picture's
        // name and not a reference.
        Dialogs.Expect([=, this](QDialog& dialog) {
            ExpectFits(dialog, picture);
            dialog.reject();
        });
    }
};

TEST_F(SmallScreen, EveryPageAndDialogFitsWithTheButtonsInSight) {
    // Too small for the wizard as it would open.
    ASSERT_LT(Screen->availableGeometry().height(), 620);
    const auto project = NewProject(TExportType::CSV, {"CUSTOMERS"});
    AddQuery(*project, "Broken", "select * from NOWHERE");
    project->SaveToFile(ProjectFile);
    // Queued before Start, because loading the project brings this dialog up. Rejecting it leaves
    // the wizard on its welcome page.
    Dialogs.Expect([&](QDialog& dialog) {
        ExpectFits(dialog, "goto");
        dialog.reject();
    });
    Start({ProjectFile});
    ExpectPageFits("welcome");
    ExpectDialogFits("select-project");
    Click(Wizard(), "aLoadProject");
    ExpectDialogFits("preferences");
    Click(Wizard(), "aPreferences");
    ExpectDialogFits("about");
    Click(Wizard(), "aAbout");

    EnterDatabase();
    ExpectPageFits("source");
    ChooseFormat("BLOB data to files");
    ExpectPageFits("type-blob");
    ChooseFormat("CSV (Comma-separated values)");
    ExpectPageFits("type");
    ExpectDialogFits("folder");
    Click(Wizard(), "buSelectExportDir");
    GoTo("Objects to export data");
    ExpectPageFits("objects");
    Find<QTabWidget>(Wizard(), "pcSourceObjectsToExport").setCurrentIndex(2);
    ExpectPageFits("objects-queries");
    ExpectDialogFits("query-builder");
    ClickButton(Wizard(), "New query");

    GoTo("Fields to Export");
    ExpectPageFits("fields");
    OpenRowDialog("Filter", [&](QDialog& dialog) {
        ExpectFits(dialog, "filter");
        Choose(dialog, "pcPages", "SQL View");
        // The condition lacks its right side, so OK brings up a question. The answer No leaves the
        // filter dialog open, which is why it is rejected afterwards.
        Type(dialog, "seSQLEdit", "NAME = ");
        Dialogs.Expect([&](QDialog& message) {
            ExpectFits(message, "filter-question");
            ClickButton(message, "No");
        });
        Click(dialog, "bOk");
        dialog.reject();
    });
    OpenRowDialog("Sorting", [&](QDialog& dialog) {
        ExpectFits(dialog, "order");
        dialog.reject();
    });
    GoTo("Data Export Options");
    auto& tabs = Find<QTabWidget>(Wizard(), "pcExportOptions");
    for (int tab = 0; tab < tabs.count(); ++tab) {
        // Hidden tabs keep their index: with tab 1 hidden, the pictures are options-0, options-2
        // and so on.
        if (!tabs.isTabVisible(tab))
            continue;
        tabs.setCurrentIndex(tab);
        ExpectPageFits("options-" + QString::number(tab));
    }
    GoTo("Summary");
    ExpectPageFits("summary");
    ExpectDialogFits("completed");
    ExpectDialogFits("save-project");
    Next();
    // Next sets off two dialogs in turn, and both must have been handled before the last page is
    // measured.
    WaitForDialogs();
    ExpectPageFits("progress");
}

// Tables go where the union bar in the corner leaves their buttons free.
TEST_F(SmallScreen, TheTablesOfAQueryLeaveTheUnionBarClear) {
    // Compares in screen coordinates, since the buttons and the bar need not share a parent.
    const auto globalRect = [](const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint()), widget.size()); };
    Start();
    EnterDatabase();
    ChooseFormat("CSV (Comma-separated values)");
    GoTo("Objects to export data");
    Find<QTabWidget>(Wizard(), "pcSourceObjectsToExport").setCurrentIndex(2);
    Dialogs.Expect([&](QDialog& dialog) {
        ShowWindow(dialog);
        for (const QString table : {"CUSTOMERS", "ORDERS"})
            DoubleClickRow(Find<QAbstractItemView>(dialog, "MetadataTree"), table);
        // Lets pending layout and paint events run, so that the geometry read below is final.
        QCoreApplication::processEvents();
        ExpectFits(dialog, "query-two-tables");
        const QList<QWidget*> buttons = dialog.findChildren<QWidget*>("CloseButton");
        // Without this count the loop would pass when no button was found at all.
        EXPECT_EQ(buttons.size(), 2);
        for (const QWidget* button : buttons) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_FALSE(globalRect(*button).intersects(globalRect(Find(dialog, "UnionNavBar"))));
        }
        // Must be queued before the reject, which brings up this question about the changed query.
        Dialogs.ExpectMessage("The query has been changed.", "No");
        dialog.reject();
    });
    ClickButton(Wizard(), "New query");
    WaitForDialogs();
}

}  // namespace
