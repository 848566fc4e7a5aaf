// Times the query model, then its window, on a query of 30 tables and 200 columns over metadata of 20,000 tables.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>

#include "platform/system/StringFunx.h"
#include "platform/widgets/Theme.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Tokens.h"
#include "querybuilder/component/SQLBuilderPlainText.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "querybuilder/dialects/Dialects.h"

namespace {

// Fills the metadata of one query builder, loads a generated query into it, edits that query, and
// then repeats the work with the builder's window shown. All steps share this builder, so each
// relies on the state left by those before it. Times are printed for every step, but only that of
// the first SetSQL with GetSQL decides the exit status.
constexpr int kMetadataTables = 20'000;
constexpr int kFieldsPerTable = 20;
constexpr int kQueryTables = 30;
constexpr int kQueryColumns = 200;
constexpr double kLoadLimitMs = 200;

// Adds 400,000 fields in all, inside a single Update. The names are made for the builder's
// SQLContext, so main sets the syntax provider first.
void FillMetadata(TvqQueryBuilder& builder) {
    TvqMetadataContainer& container = builder.MetadataContainer();
    const auto identifier = [&](const QString& text) { return TastTokenIdentifier(builder.SQLContext(), text, false); };
    container.Update([&] {
        for (int i = 0; i < kMetadataTables; ++i) {
            TvqMetadataObject& table = container.AddObject(CreateMetadataObject(TvqMetadataKind::Table, container));
            const TastTokenIdentifier name = identifier(Format("TABLE_%d", i));
            table.SetName(&name);
            for (int field = 0; field < kFieldsPerTable; ++field)
                table.GetFields().AddFieldFromToken(identifier(Format("FIELD_%d", field)));
        }
    });
}

QString CreateQuery() {
    QStringList columns;
    // Spreads the columns over the tables in turn: column 65 is t5.field_2, as 65 % 30 = 5 and 65
    // / 30 = 2. The highest field used is field_6, which must stay below kFieldsPerTable.
    for (int i = 0; i < kQueryColumns; ++i)
        columns << Format("t%d.field_%d", i % kQueryTables, i / kQueryTables);
    QString sql = "select " + columns.join(", ") + " from table_0 t0";
    // Chains each table to the one before it and picks tables from across the metadata. The last
    // is table_17400; with more than 34 tables, i * 600 would pass the end of the metadata. The
    // condition below needs at least 10, for t9.
    for (int i = 1; i < kQueryTables; ++i)
        sql += Format(" left join table_%d t%d on t%d.field_0 = t%d.field_1", i * 600, i, i - 1, i);
    return sql + " where t0.field_2 > 1 and t5.field_3 like 'a%' or t9.field_4 is null order by t0.field_0";
}

double Time(const char* what, const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("%-34s %8.1f ms\n", what, milliseconds);
    return milliseconds;
}

// Each step lasts until the window is painted.
void TimeWindow(TvqQueryBuilderWidget& window) {
    const auto time = [](const char* what, const std::function<void()>& action) {
        Time(what, [&] {
            action();
            // The second pass gives what the first one queued, such as a repaint, a chance to fall
            // within the time.
            QApplication::processEvents();
            QApplication::processEvents();
        });
    };
    TvqQueryBuilder& builder = window.QueryBuilder();
    // The builder still holds the query that main loaded. Clearing it outside the timed steps lets
    // the window open empty, and SetSQL then start from nothing.
    builder.ClearQuery();
    // A modal dialog could hold up the last step, with nobody there to close it.
    builder.AddObjectFormOptions.ShowAsModal = false;
    window.resize(1400, 900);
    time("show the window and its trees", [&] { window.show(); });
    time("SetSQL in the window", [&] { builder.SetSQL(CreateQuery()); });
    // Taken after SetSQL, so that the edit and the move below work on the query just loaded.
    TvqUnionSubQuery& select = builder.ActiveUnionSubQuery();
    time("edit a criterion in the window", [&] { select.SelectList().GetItem(0).SetCriterionText(0, "> 6"); });
    TvqDatasource& table = *select.GetDatasources().front();
    time("move a table", [&] { table.SetBounds(table.GetBounds().translated(10, 10)); });
    time("open the add-object dialog", [&] { window.ShowAddObjectForm(); });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    ApplyTheme();
    // The builder gets a plain pointer to the dialect, which is declared before the window so that
    // it outlives it.
    const std::unique_ptr<TvqBaseSyntaxProvider> dialect = CreateDialect("oracle");
    TvqQueryBuilderWidget window;
    TvqQueryBuilder& builder = window.QueryBuilder();
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(dialect.get());
    TvqSQLBuilderPlainText formatted;
    formatted.SetQueryBuilder(&builder);

    Time("fill the metadata", [&] { FillMetadata(builder); });
    // The window is not shown yet, so this time is that of the model without painting.
    const double load = Time("SetSQL and GetSQL", [&] {
        builder.SetSQL(CreateQuery());
        builder.GetSQL();
    });
    // Needs the query loaded above, as it changes the first item of its select list. The formatted
    // text is asked for within the time, so the edit is measured up to the new SQL.
    Time("edit a criterion, formatted text", [&] {
        builder.ActiveUnionSubQuery().SelectList().GetItem(0).SetCriterionText(0, "> 5");
        formatted.GetSQL();
    });
    TimeWindow(window);
    return load < kLoadLimitMs ? 0 : 1;
}
