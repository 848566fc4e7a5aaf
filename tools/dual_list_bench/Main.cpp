// Times the dual list with 20,000 tables, painting included. Fails when a step takes a second or more.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTreeView>

#include "platform/system/StringFunx.h"
#include "platform/widgets/DualList.h"
#include "platform/widgets/SvgIcon.h"
#include "platform/widgets/Theme.h"

namespace {

// Takes one TDualList through six steps for each of four schema counts and turns time and
// selection count into the exit status. The steps share the list and depend on their order: each
// starts from the selection that the one before it left. A step that fails is only remembered, so
// the later ones still run and print.
constexpr int kTableCount = 20000;
constexpr qint64 kLimitMs = 1000;

// With 40 schemas, table 85 gets the schema SCHEMA5 and the caption SCHEMA5.TABLE85. A count of 0
// means no schema, and is tested first because it cannot divide.
std::vector<TDualListItem> Tables(int schemaCount) {
    const QIcon icon = SvgIcon("ellipsis");
    std::vector<TDualListItem> tables;
    for (int table = 0; table < kTableCount; ++table) {
        const QString schema = schemaCount > 0 ? Format("SCHEMA%d", table % schemaCount) : QString();
        tables.push_back({Format("%s.TABLE%d", schema, table), icon, schema, table});
    }
    return tables;
}

bool Measure(int schemaCount) {
    TDualList list("Available Tables", "Selected Tables");
    list.resize(800, 600);
    list.show();
    const std::vector<TDualListItem> tables = Tables(schemaCount);
    QStringList captions;
    for (const TDualListItem& table : tables)
        captions << table.Caption;

    bool passed = true;
    const auto step = [&](const char* name, int expectedCount, const auto& action) {
        QElapsedTimer timer;
        timer.start();
        action();
        // Pending events are handled first, then grab() renders the widget, so layout and painting
        // count even where no screen shows them.
        QApplication::processEvents();
        list.grab();
        const qint64 elapsed = timer.elapsed();
        std::printf("%5d schemas  %-18s %5lld ms\n", schemaCount, name, elapsed);
        passed = passed && elapsed < kLimitMs && list.SelectedCount() == expectedCount;
    };
    const auto click = [&](const char* name) { list.findChild<QPushButton*>(name)->click(); };
    step("fill", 0, [&] { list.SetItems(tables); });
    step("add all", kTableCount, [&] { click("bAddAll"); });
    step("remove all", 0, [&] { click("bRemoveAll"); });
    step("select by caption", kTableCount, [&] { list.Select(captions); });
    // Marking moves nothing, so the expected count stays at all tables.
    step("mark all", kTableCount, [&] { list.findChild<QTreeView*>("tlSelected")->selectAll(); });
    step("remove marked", 0, [&] { click("bRemove"); });
    return passed;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. A value from
    // outside wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ApplyTheme();
    bool passed = true;
    for (const int schemaCount : {0, 1, 40, 1000})
        passed = Measure(schemaCount) && passed;
    return passed ? 0 : 1;
}
