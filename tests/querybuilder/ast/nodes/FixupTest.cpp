/*
 * Parses short SQL texts, binds their names to a small catalog and checks what the bound tree
 * writes back. A column that finds its source is written behind the source's name in the catalog's
 * case, as in a.X, while a name that finds none stays as typed. Context, catalog and helpers come
 * from the TTreeBench fixture. Some tests change the tree or the catalog after binding, to see
 * which names follow and which are kept. Others check what is derived from the bindings: server
 * SQL, parameter descriptions, result fields and statistics.
 */
#include "querybuilder/ast/metadata/ObjectOrder.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/nodes/Statistics.h"
#include "tests/querybuilder/ast/nodes/TreeBench.h"
#include "tests/support/ReferenceDatabase.h"

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

using Fixup = TTreeBench;

QStringList NamesOf(const TvqMetadataFieldsList& fields) {
    QStringList names;
    for (const auto& field : fields)
        names << field->GetNameStr();
    return names;
}

// Joins object and column, as in HR.A.X, so that columns of the same name in different tables stay
// apart in the expected lists.
QStringList NamesOf(const TvqStatsColumns& columns) {
    QStringList names;
    for (const TvqStatsColumn& column : columns.Items)
        names << column.ObjectName->GetSQL() + '.' + column.ColumnName->GetSQL();
    return names;
}

// Sorted, or SQLite's error as the one row.
QStringList SortedRows(const TReferenceDatabase& database, const QString& sql) {
    // value_or evaluates its argument even when there are rows, but after Rows has run, so Error()
    // is asked about this query and not the one before.
    QStringList rows = database.Rows(sql).value_or(QStringList{database.Error()});
    rows.sort();
    return rows;
}

}  // namespace

// An alias replaces the table name as qualifier, so y from b t becomes t.Y, and z, which neither
// source has, stays bare. In the first with case the query named a hides table a: it offers just
// Y, so x stays unbound although the table has an X.
TEST_F(Fixup, BindsColumnsToTheirSources) {
    ExpectBound({
        {"select x, y, z from a, b t", "Select a.X, t.Y, z From a, b t"},
        {"select 1 from a, b where a.id = b.id", "Select 1 From a, b Where a.ID = b.ID"},
        {"select emp.name, hr.emp.boss from hr.emp", "Select emp.NAME, emp.BOSS From emp"},
        {"select emp.*, mgr.* from emp, emp mgr", "Select emp.*, mgr.* From emp, emp mgr"},
        {"select x, n from (select x, id + 1 n from a)", "Select X, n From (Select a.X, a.ID + 1 n From a)"},
        {"select y from a, b where a.id = b.id(+)", "Select b.Y From a, b Where a.ID = b.ID(+)"},
        {"select t.addr.city from t", "Select t.addr.city From t"},
        {"with a as (select y from b) select x, y from a", "With a As (Select b.Y From b) Select x, a.Y From a"},
        {"with w as (select x from a) select * from (select x from w) d",
         "With w As (Select a.X From a) Select * From (Select w.X From w) d"},
    });
}

// The outer query gets a name only if the inner sources are known to lack it: b has no X, so x
// becomes a.X, but the fields of other are unknown, so id may be its own and is left alone. In the
// scalar sub-query the inner alias t hides the outer one, so writing t.X would point at b. A
// sub-query in From can't see its neighbour a at all.
TEST_F(Fixup, GivesASubQuerysColumnToTheOuterQueryOnlyWhenItMustBeThere) {
    ExpectBound({
        {"select 1 from a where exists (select 1 from b where y = x)",
         "Select 1 From a Where Exists(Select 1 From b Where b.Y = a.X)"},
        {"select 1 from a where id in (select id from b order by id)",
         "Select 1 From a Where a.ID In (Select b.ID From b Order By id)"},
        {"select 1 from a where exists (select 1 from dual join b on id = 1)",
         "Select 1 From a Where Exists(Select 1 From dual Inner Join b On b.ID = 1)"},
        {"select 1 from a where id in (select id from other)", "Select 1 From a Where a.ID In (Select id From other)"},
        {"select 1 from a where id in (select id from (select * from other))",
         "Select 1 From a Where a.ID In (Select id From (Select * From other))"},
        {"select (select x from b t) from a t", "Select (Select x From b t) From a t"},
        {"select 1 from a, (select x from b) d", "Select 1 From a, (Select x From b) d"},
    });
}

TEST_F(Fixup, WritesQualifiersThatKeepTheRows) {
    // The bench's three tables, with rows that tell a column of one from that of another.
    const TReferenceDatabase database;
    // A failure ends the test here, because without the tables both sides of the comparisons below
    // would be error texts.
    ASSERT_TRUE(
        database.Rows("create table a (id, x); create table b (id, y); create table emp (id, name, boss);"
                      "insert into a values (1, 10), (2, 20), (3, null); insert into b values (1, 10), (2, 5), (4, 20);"
                      "insert into emp values (1, 'a', null), (2, 'b', 1), (3, 'c', 1);"));
    // In the max(y) query id belongs to b itself, so t.id = id holds for all its rows and the
    // result is 20 three times. Were id bound to a, the rows would be 10, 5 and null, and the
    // comparison would fail.
    for (const char* sql : {
             "select x from a where exists (select 1 from b where y = x)",
             "select x from a t where exists (select 1 from b where b.id = t.id and exists "
             "(select 1 from emp where x = 10))",
             "select x from a a2 where exists (select 1 from a where a.id = a2.id and exists "
             "(select 1 from b a where a.id = a2.id))",
             "select (select max(y) from b t where t.id = id) from a",
             "select name from emp e where boss in (select id from emp where name = e.name or boss is null)",
             "select d.n from (select id + 1 n from a) d where d.n > 2",
         }) {
        SCOPED_TRACE(sql);
        const QString written = Bind(sql)->GetSQL();
        EXPECT_EQ(SortedRows(database, written), SortedRows(database, sql)) << written.toStdString();
    }
}

TEST_F(Fixup, LeavesAnAliasInOrderByAlone) {
    // The parsed order by belongs to the whole statement; it is moved into the select before the
    // fixup so that its names are resolved there. x must stay the alias of id + 1, since a.X would
    // sort by another value, while id is no alias and becomes a.ID.
    auto statement = Context.ParseSelectStatement("select id + 1 x from a order by x, id");
    statement->GetFirstSelect()->OrderBy = std::move(statement->OrderBy);
    statement->PrepareAndFixup();
    EXPECT_EQ(statement->GetSQL(), "Select a.ID + 1 x From a Order By x, a.ID");
}

TEST_F(Fixup, BoundNamesFollowTheirSourceUntilUnbound) {
    const auto statement = Bind("select x, t.* from a t");
    TSQLFromSource& source = statement->GetFirstSelect()->FromClause->GetItem(0);
    source.Alias->Alias->Text = "u";
    EXPECT_EQ(statement->GetSQL(), "Select u.X, u.* From a u");
    // Unbinding fixes the names as they read at that moment, so the columns keep u although the
    // source is then renamed to v.
    statement->UnbindAll();
    source.Alias->Alias->Text = "v";
    EXPECT_EQ(statement->GetSQL(), "Select u.X, u.* From a v");
}

TEST_F(Fixup, AFragmentSeesTheScopeItIsGiven) {
    const auto statement = Bind("select 1 from a, other");
    const auto sources = statement->GetFirstSelect()->FromClause->GetAllSources();
    const auto expression = Context.ParseExpression("x");
    // With a null between the two sources x stays bare, the same result as for a sub-query over
    // other inside a query over a. In one unbroken list x goes to a, although the fields of other
    // are still unknown.
    expression->PrepareAndFixup({.FromSources = {sources[0], nullptr, sources[1]}});
    EXPECT_EQ(expression->GetSQL(), "x");
    expression->PrepareAndFixup({.FromSources = sources});
    EXPECT_EQ(expression->GetSQL(), "a.X");
    EXPECT_THAT(CollectBoundSources(*expression), ElementsAre(sources[0]));

    // Clearing the statement takes away the source that the expression is bound to. The expression
    // outlives it and falls back to the bare column name.
    statement->Clear();
    EXPECT_EQ(expression->GetSQL(), "X");
}

// EMP is in two default schemas and the short name means HR's, so hr.emp may lose its prefix and
// scott.emp may not. The with query named emp takes the short name over, so there hr.emp keeps its
// prefix as well.
TEST_F(Fixup, SkipsAPrefixOnlyWhenTheShortNameMeansTheSameObject) {
    Catalog.DefaultSchemas().AddText("SCOTT");
    AddTable("SCOTT", "EMP", {"SAL"});
    AddTable("SCOTT", "BONUS", {"SAL"});
    ExpectBound({
        {"select 1 from hr.emp, scott.bonus, other.t", "Select 1 From emp, bonus, other.t"},
        {"select sal from scott.emp", "Select scott.emp.SAL From scott.emp"},
        {"select name from hr.emp@remote", "Select name From hr.emp@remote"},
        {"with emp as (select x from a) select name from hr.emp",
         "With emp As (Select a.X From a) Select hr.emp.NAME From hr.emp"},
    });
    // Under this mode the schema is written even where the short name would find the same table.
    Context.PlainBuilder().ObjectPrefixSkipping = TvqObjectPrefixSkipping::opsSkipDatabase;
    ExpectBound({{"select x from hr.a", "Select hr.a.X From hr.a"}});
}

TEST_F(Fixup, WritesAlternateNamesForPeopleAndRealOnesForTheServer) {
    TvqMetadataObject& table = AddTable("HR", "T1", {"C1"});
    table.SetAltName("Orders");
    // The quote inside the name has to come out doubled once the name is itself written in quotes.
    table.GetFields().GetField(0).AltName = "Size in \"";
    const auto statement = Bind("select orders.c1 from orders");
    statement->PrepareAndFixup();
    EXPECT_EQ(statement->GetSQL(), R"(Select Orders."Size in """ From Orders)");
    EXPECT_EQ(statement->GetServerSQL(), "Select T1.C1 From T1");

    // With the table gone its alternate name is gone too, and the source falls back to its real
    // name with the schema.
    Catalog.Clear();
    EXPECT_THAT(statement->GetSQL(), HasText("From HR.T1"));
}

TEST_F(Fixup, KeepsItsObjectWhereOthersGoByItsAlternateName) {
    AddTable("HR", "T1", {"C1"}).SetAltName("Orders");
    AddTable("SCOTT", "T9", {"C9"}).SetAltName("Orders");
    // Both tables, and in the second text the with query as well, go by Orders. Fixing the
    // statement up again must therefore hold on to SCOTT.T9 and not search by that name.
    for (const char* sql : {"select c9 from scott.t9", "with orders as (select x from a) select c9 from scott.t9"}) {
        const auto statement = Bind(sql);
        statement->PrepareAndFixup();
        EXPECT_THAT(statement->GetServerSQL(), HasText("Select SCOTT.T9.C9 From SCOTT.T9"));
    }
}

TEST_F(Fixup, ExpandsCalculatedFieldsAndVirtualObjects) {
    TvqMetadataFieldsList& fields = AddTable("HR", "T", {"P", "Q", "F", "G", "H"}).GetFields();
    fields.GetField(2).SetExpression("p + t.q");
    // G and H refer to each other and CIRCLE selects from itself. Expanding them would never end,
    // so GetServerSQL has to stop with an error that names the culprit.
    fields.GetField(3).SetExpression("h + 1");
    fields.GetField(4).SetExpression("g + 1");
    AddTable("OTHER", "V", {"X"}).SetExpression("(select x from a)");
    TvqMetadataObject& loop = AddTable("HR", "CIRCLE", {"X"});
    loop.SetExpression("(select x from circle)");
    loop.ExpressionSource()->PrepareAndFixup();

    EXPECT_EQ(Bind("select f, f * 2 from t u")->GetSQL(), "Select u.F, u.F * 2 From t u");
    // The expression is stored as p + t.q but must be written with the alias u used here. As a
    // whole item it gets the field's name through As; inside f * 2 it needs brackets, or only u.Q
    // would be doubled.
    EXPECT_EQ(Bind("select f, f * 2 from t u")->GetServerSQL(), "Select u.P + u.Q As F, (u.P + u.Q) * 2 From t u");
    EXPECT_EQ(Bind("select x from other.v")->GetServerSQL(), "Select V.X From (Select x From a) V");
    EXPECT_THAT(ErrorOf([&] { Bind("select g from t")->GetServerSQL(); }), HasText("\"G\" refers to itself"));
    EXPECT_THAT(ErrorOf([&] { Bind("select x from circle")->GetServerSQL(); }), HasText("\"CIRCLE\" refers to itself"));
}

TEST_F(Fixup, DescribesParameters) {
    AddTable("HR", "T", {"D"}).GetFields().GetField(0).FieldType = TFieldType::ftDate;
    const auto statement = Bind(
        "select 1 from t u where d > :a and :b > (d) and d not between :c and :d and d not in (1, :e) "
        "and z like :f and 5 < :g");
    const auto described = [&] {
        QStringList texts;
        ForEachNode(*statement, [&](TastNode& node) {
            if (const auto* parameter = NodeAs<TSQLExpressionParameter>(&node)) {
                // One line per parameter: source, column and operator, then marks for a date type
                // and a known field.
                texts << parameter->SourceName + '|' + parameter->ColumnName + '|' + parameter->CompareOperator +
                             (parameter->DataType == TFieldType::ftDate ? "|date" : "") +
                             (parameter->ColumnMetadataField ? "|field" : "");
            }
        });
        return texts;
    };
    // The operator is told from the column's side, so :b > (d) gives <. Not between :c and :d
    // means below :c or above :d, hence < and then >. The name z is kept although no source has
    // it, and 5 < :g has no column, so all three parts are empty.
    EXPECT_THAT(described(), ElementsAre("u|D|>|date|field", "u|D|<|date|field", "u|D|<|date|field", "u|D|>|date|field",
                                         "u|D|Not In|date|field", "|z|Like", "||"));

    // Without the table the type and the object are no longer known.
    Catalog.Clear();
    statement->PrepareAndFixup();
    EXPECT_THAT(described(), ElementsAre("u|D|>", "u|D|<", "u|D|<", "u|D|>", "u|D|Not In", "|z|Like", "||"));
}

TEST_F(Fixup, ResultFieldsAndStatisticsAdvanceTogether) {
    AddTable("HR", "T", {"P", "F"}).GetFields().GetField(1).SetExpression("p + 1");
    const auto statement = Bind("with w as (select y from b) select t.*, id + 1, x + id n, y from t, a u, w");
    statement->ComputeStatistics();

    const TvqMetadataFieldsList& results = *statement->GetFirstSelect()->ResultFields;
    // The calculated F is not among the fields of t.*, and id + 1 has no name to give a field,
    // which leaves P, n and Y.
    ASSERT_THAT(NamesOf(results), ElementsAre("P", "n", "Y"));
    EXPECT_THAT(NamesOf(results.GetField(1).StatsColumns()), ElementsAre("HR.A.X", "HR.A.ID"));
    // ID is used twice but listed once, and the y taken from w is traced to the table behind it,
    // HR.B.
    EXPECT_THAT(NamesOf(statement->Statistics().UsedColumns),
                UnorderedElementsAre("HR.T.P", "HR.A.ID", "HR.A.X", "HR.B.Y"));
    QStringList objects;
    for (const TvqStatsObject& object : statement->Statistics().UsedObjects.Items)
        objects << object.ObjectName->GetSQL() + (object.Aliases.empty() ? "" : ' ' + object.Aliases[0]->Text);
    EXPECT_THAT(objects, UnorderedElementsAre("HR.T", "HR.A u", "HR.B"));
}

TEST_F(Fixup, ObjectsSortForDisplay) {
    // The digit at the end of each real name identifies the object in the expected orders, also
    // for X4, which is sorted as First.
    std::vector objects{&AddTable("Z", "T1", {}), &AddTable("y", "v2", {}, TvqMetadataKind::View),
                        &AddTable("Y", "W3", {}), &AddTable("Y", "X4", {})};
    objects[3]->SetAltName("First");
    const auto sorted = [&](TvqQBObjectsSortingType order) {
        auto copy = objects;
        SortMetadataObjects(copy, order);
        QString names;
        for (const TvqMetadataObject* object : copy)
            names += object->GetNameStr().back();
        return names;
    };
    // Names compare with their schema and without regard to case: Y.First, y.v2, Y.W3, Z.T1 gives
    // 4231. ostTypeName puts the view after all tables, giving 4312, while ostSchemaTypeName does
    // so only within a schema, so v2 still precedes Z's T1.
    EXPECT_EQ(sorted(TvqQBObjectsSortingType::ostName), "4231");
    EXPECT_EQ(sorted(TvqQBObjectsSortingType::ostTypeName), "4312");
    EXPECT_EQ(sorted(TvqQBObjectsSortingType::ostSchemaTypeName), "4321");
    EXPECT_EQ(sorted(TvqQBObjectsSortingType::ostNone), "1234");
}
