#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include "platform/widgets/PropertyGrid.h"
#include "tests/journeys/WizardDriver.h"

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
