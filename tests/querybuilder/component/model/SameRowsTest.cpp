/*
 * Checks that the SQL which the builder writes selects the same rows as the SQL it read, and that
 * edits of joins leave a FROM clause which standard SQL accepts. A seeded generator makes the
 * queries, so a run can be repeated. The row tests ask a reference database for the rows of the
 * read text and of the written text and compare the two lists; a query that the database or the
 * dialect refuses is skipped. The edit test runs no query: it changes the model step by step and
 * inspects its joins after each step.
 */
#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/component/SQLBuilderPlainText.h"
#include "querybuilder/dialects/Dialects.h"
#include "tests/querybuilder/component/model/ModelBench.h"
#include "tests/querybuilder/component/model/QueryGenerator.h"
#include "tests/support/ReferenceDatabase.h"

namespace {

// As many as TRALLEX_SQL_ROUNDS says, if it is set.
int Rounds(int usual) {
    // Qt gives 0 for a variable that is unset or no number, so that 5000 replaces the usual count,
    // while 0, -3 and "abc" leave it.
    const int rounds = qEnvironmentVariableIntValue("TRALLEX_SQL_ROUNDS");
    return rounds > 0 ? rounds : usual;
}

// The tables beyond count stay unknown to the model: with 2, it knows the columns of t1 and t2 but
// not those of t3 and t4.
void DescribeTables(TModelBench& bench, int count) {
    for (int table = 1; table <= count; ++table)
        bench.AddTable(Format("t%d", table), TQueryGenerator::ColumnsOf(table));
}

// False when the dialect cannot read the query.
bool Load(TModelBench& bench, QString sql) {
    // The text is a copy, so the caller's query keeps its EXCEPT for the database. The match minds
    // the case and finds the lower-case word only.
    if (bench.Dialect->GetSetOperators().contains("Minus"))
        sql.replace("except", "minus");
    try {
        bench.Builder.SetSQL(sql);
        // Only a SQL error counts as a refusal; an exception of another type leaves this function
        // and fails the test.
        return true;
    } catch (const EvqSQLError&) {
        return false;
    }
}

// Serves a TEST_P, run once for each dialect, and a TEST_F, which has no parameter and so must not
// call GetParam().
class SameRows : public testing::TestWithParam<TvqDialect> {
protected:
    // Small tables of small numbers and NULLs, so that most conditions tell some rows from others.
    SameRows() {
        TQueryGenerator random(7);
        // One value in five is NULL, the others are 0 to 3. The braced list below calls this from
        // left to right, so the fixed seed gives the same tables in each test.
        const auto value = [&] { return random.Below(5) == 0 ? "null" : QString::number(random.Below(4)); };
        for (int table = 1; table <= TQueryGenerator::kTableCount; ++table) {
            Rows(Format("create table t%d (%s)", table, TQueryGenerator::ColumnsOf(table).replace(' ', ',')));
            // Table N gets N + 3 rows: t1 has four and t4 seven.
            for (int row = 0; row < 3 + table; ++row)
                Rows(Format("insert into t%d values (%s)", table, QStringList{value(), value(), value()}.join(',')));
        }
    }

    // SQLite spells MINUS as EXCEPT.
    std::optional<QStringList> Rows(QString sql) const {
        return database_.Rows(sql.replace("minus", "except", Qt::CaseInsensitive));
    }

    void Expect(const TQueryGenerator::TQuery& query, QStringList expected, const QString& written) {
        std::optional<QStringList> actual = Rows(written);
        // Without a full order the lists are compared sorted. Duplicates stay in them, so a row
        // that comes twice must still come twice.
        if (actual && !query.Ordered) {
            expected.sort();
            actual->sort();
        }
        // An empty optional differs from any list, so a written query which the database refuses
        // is a failure too. The counter rises only on a difference, and a test reports its first
        // five.
        if (actual != expected && ++failures_ <= 5)
            ADD_FAILURE() << "read:    " << query.Text << "\nwritten: " << written << "\n" << database_.Error();
    }

    TReferenceDatabase database_;
    int failures_ = 0;
};

TEST_P(SameRows, WithNoneSomeOrAllOfTheMetadata) {
    const bool isOracle = GetParam().Name == QString("oracle");
    const int rounds = Rounds(isOracle ? 400 : 100);
    for (const int knownTables : {0, 2, TQueryGenerator::kTableCount}) {
        TModelBench bench(GetParam().Name);
        DescribeTables(bench, knownTables);
        TvqSQLBuilderPlainText formatted;
        formatted.SetQueryBuilder(&bench.Builder);
        // The number of known tables is also the seed: each level of metadata has its own queries,
        // and the dialects share them.
        TQueryGenerator generator(knownTables);
        int withRows = 0;
        for (int i = 0; i < rounds; ++i) {
            const TQueryGenerator::TQuery query = generator.Next();
            const std::optional<QStringList> expected = Rows(query.Text);
            if (!expected || !Load(bench, query.Text))
                continue;
            // Counted so that the test cannot pass by skipping nearly everything or by comparing
            // empty results: Oracle needs more than 200 of its 400 rounds, another dialect more
            // than 10 of 100.
            withRows += !expected->isEmpty();
            Expect(query, *expected, bench.Builder.GetSQL());
            Expect(query, *expected, formatted.GetSQL());
        }
        // The other dialects lack some of the joins and set operators.
        EXPECT_GT(withRows, isOracle ? rounds / 2 : rounds / 10);
    }
}

// The dialect's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialects, SameRows, testing::ValuesIn(Dialects().begin(), Dialects().end()),
                         [](const auto& each) { return each.param.Name; });

// SQLite reads a comma as a join, so that a chain which follows one does not mean the same there in every order.
bool HasCommaJoin(TModelBench& bench) {
    const TvqDatasourceGroup& from = bench.Select().DatasourceGroup();
    // Item 0 has no join kind either, though no comma stands before it, so the search starts at 1.
    for (int i = 1; i < from.GetItemCount(); ++i) {
        if (from.GetItem(i).GetJoinKind() == TvqJoinKind::None)
            return true;
    }
    return false;
}

TEST_F(SameRows, AfterTheJoinsWereRebuiltOrThePartWasCopied) {
    for (const int knownTables : {0, TQueryGenerator::kTableCount}) {
        TModelBench bench;
        DescribeTables(bench, knownTables);
        TQueryGenerator generator(11);
        for (int i = 0; i < Rounds(200); ++i) {
            TQueryGenerator::TQuery query = generator.Next();
            const std::optional<QStringList> expected = Rows(query.Text);
            if (!expected || !Load(bench, query.Text) || HasCommaJoin(bench))
                continue;
            // Adding a table and removing it again changes the sources twice, after which the
            // query must still mean the same.
            bench.Select().AddObjectByName("t1", "extra")->Remove();
            Expect(query, *expected, bench.Builder.GetSQL());
            // Copying the one part and removing one of the two leaves a single part again, whose
            // rows can be compared with the expected ones. Their order is no longer checked.
            if (bench.Builder.Query().GetPartCount() == 1) {
                bench.Select().Copy();
                bench.Select().Remove();
                query.Ordered = false;
                Expect(query, *expected, bench.Builder.GetSQL());
            }
        }
    }
}

// Standard SQL is stricter than SQLite: an ON condition sees only its own chain of joins, up to its own item.
void ExpectStandardJoins(const TvqDatasourceGroup& group, const QString& history) {
    for (int i = 0, chainStart = 0; i < group.GetItemCount(); ++i) {
        const TvqDatasourceBase& item = group.GetItem(i);
        const TvqJoinKind kind = item.GetJoinKind();
        // In "t1 join t2 on .., t3 join t4 on .." the chain starts are 0, 0, 2, 2, so the
        // condition at t4 may use items 2 and 3 but not t1 or t2.
        chainStart = kind == TvqJoinKind::None ? i : chainStart;
        EXPECT_EQ(item.GetJoinLinks().empty(), kind == TvqJoinKind::None || kind == TvqJoinKind::Cross) << history;
        // A comma may separate items of the outermost group only; inside brackets each item after
        // the first needs a join.
        EXPECT_TRUE(i == 0 ? kind == TvqJoinKind::None : kind != TvqJoinKind::None || !group.Group()) << history;
        for (const TvqLink* const link : item.GetJoinLinks()) {
            for (const TvqDatasource* const used : link->ReferencedDatasources())
                EXPECT_THAT(group.IndexOfItem(*used), testing::AllOf(testing::Ge(chainStart), testing::Le(i)))
                    << history;
        }
        if (const auto* const nested = dynamic_cast<const TvqDatasourceGroup*>(&item))
            ExpectStandardJoins(*nested, history);
    }
}

void EditAtRandom(TModelBench& bench, TQueryGenerator& random) {
    TvqUnionSubQuery& select = bench.Select();
    // The list must not be empty, as Below takes a remainder by its size. The links are tested for
    // that first, and the last source is not removed.
    const auto oneOf = [&](const auto& list) { return list[random.Below(static_cast<int>(list.size()))]; };
    const std::vector<TvqDatasource*> datasources = select.GetDatasources();
    const std::vector<TvqLink*> links = select.DatasourceGroup().GetAllLinks();
    TvqDatasource* const first = oneOf(datasources);
    TvqDatasource* const second = oneOf(datasources);
    // An action that is not possible falls through to a later branch: with six sources, 0 and 1
    // remove a link instead of adding a table, or create one if there is none.
    const int action = random.Below(10);
    if (action < 2 && datasources.size() < 6) {
        select.AddObjectByName("t1");
    } else if (action == 2 && datasources.size() > 1) {
        first->Remove();
    } else if (action < 5 && !links.empty()) {
        oneOf(links)->Remove();
    } else if (action == 5 && !links.empty()) {
        oneOf(links)->SetAllFromLeft(true);
    } else if (action == 6 && !links.empty()) {
        // The two sources are drawn without regard to the link, so its new condition may use
        // sources that it did not join, or one source twice.
        const QString text = Format("%s.a + %s.a > 1", first->GetCaptionText().section(' ', 0, 0),
                                    second->GetCaptionText().section(' ', 0, 0));
        oneOf(links)->SetCondition(bench.Builder.SQLContext().ParseCondition(text));
    } else if (first != second) {
        select.CreateLinkFromFields(*first, *bench.Name("a"), *bench.Name("a"), *second);
    }
}

TEST(JoinEdits, AlwaysLeaveAValidFromClause) {
    for (const bool reorder : {true, false}) {
        TModelBench bench;
        bench.Builder.SetCanReorderDatasources(reorder);
        DescribeTables(bench, TQueryGenerator::kTableCount);
        TQueryGenerator generator(5);
        for (int i = 0; i < Rounds(150) && !HasFailure(); ++i) {
            QString history = generator.Next().Text;
            if (!Load(bench, history) || HasCommaJoin(bench))
                continue;
            for (int edit = 0; edit < 8 && !HasFailure(); ++edit) {
                // The edits draw from the generator that also makes the queries, so an added draw
                // here changes all later queries of the run.
                EditAtRandom(bench, generator);
                history += "\n" + bench.Select().DatasourceGroup().GetSQL(bench.Builder.SQLContext().PlainBuilder());
                ExpectStandardJoins(bench.Select().DatasourceGroup(), history);
            }
            // The cached fragments must be those that the model would build now.
            const QString cached = bench.SQL();
            bench.Builder.Query().MarkChangedDeep();
            EXPECT_EQ(bench.SQL(), cached) << history;
            EXPECT_EQ(ErrorOf([&] { bench.Builder.ParseSQL(cached); }), "") << cached;
        }
    }
}

}  // namespace
