/*
 * Checks the database layer against small embedded databases, each created from a script of SQL
 * statements under a schema name. Tables and views are listed as soon as the database exists,
 * whereas the fields of each are loaded on request. The tests follow this path from the lists to
 * the fields and on to SQL built from quoted names. The last one shares a database between
 * threads, each of which works on a connected clone with a copy of the lists.
 */
#include <thread>

#include "platform/system/StringFunx.h"
#include "tests/support/TestDatabase.h"

using testing::ElementsAre;

namespace {

// Collects names in the order of the collection, so the tests check order as well as content. The
// argument false gives the plain name; true, used further down for SQL, gives the quoted one.
template <typename Collection>
QStringList NamesOf(const Collection& items) {
    QStringList names;
    for (const TCoreNamedItem& item : items)
        names << item.GetQualifiedName(false);
    return names;
}

TEST(CoreDatabase, ListsTablesViewsAndFields) {
    TTestDatabase database(
        "create table B (ID integer primary key autoincrement, N NUMBER(5,2), D DATE, C CLOB, P BLOB, X XMLTYPE,"
        "                G VARCHAR2(9) as ('g'));"
        "create table A (X); create index I on A (X); create view V as select P, ID + 1 NEXT from B;",
        "shop");
    // In order of name, although B was created first, with the schema in capitals and without the
    // index.
    EXPECT_THAT(NamesOf(database.Tables), ElementsAre("SHOP.A", "SHOP.B"));
    EXPECT_THAT(NamesOf(database.Views), ElementsAre("SHOP.V"));

    TCoreFields& fields = database.Tables.FindTable("B", "SHOP")->GetFields();
    // The quiet refresh does not load fields that have not been loaded yet; it takes a full
    // Refresh to do that.
    fields.RefreshQuiet();
    EXPECT_FALSE(fields.Refreshed());
    fields.Refresh();
    EXPECT_TRUE(fields.Refreshed());
    EXPECT_THAT(NamesOf(fields), ElementsAre("ID", "N", "D", "C", "P", "X", "G"));
    std::vector<TSQLFieldType> types;
    for (const TCoreField& field : fields)
        types.push_back(field.FieldType);
    using enum TSQLFieldType;
    EXPECT_THAT(types,
                ElementsAre(sqlftNumeric, sqlftNumeric, sqlftDate, sqlftClob, sqlftBlob, sqlftClob, sqlftVarchar));

    // A view column that passes a table column on keeps its type, so P is still a BLOB, while the
    // computed NEXT is not.
    TCoreFields& viewFields = database.Views.FindView("V", "SHOP")->GetFields();
    viewFields.Refresh();
    EXPECT_TRUE(IsBlobFieldType(viewFields.Find("P")->FieldType));
    EXPECT_FALSE(IsBlobFieldType(viewFields.Find("NEXT")->FieldType));
}

// The embedded source keeps its keys as they were declared: in any letter case, to the primary key without its
// columns, or to no table at all.
TEST(CoreDatabase, ListsTheForeignKeysOfTheEmbeddedSource) {
    // CLIENT names its parent in other letter case and once without columns. The expected keys
    // show the spelling of the declarations, and the columns in the order of the primary key
    // clause, NO before CODE, not in the order of the table. GONE and BAD lead to no table or
    // column and are left out.
    TTestDatabase database(
        "create table Region (CODE text, NO integer, NAME text unique, primary key (NO, CODE));"
        "create table CLIENT (ID integer primary key, REGION_NO, REGION_CODE, HOME,"
        "                     foreign key (region_no, region_code) references region,"
        "                     foreign key (HOME) references REGION (name));"
        "create table NOTE (CLIENT_ID references Client, GONE references NOWHERE, BAD references CLIENT (NONE));");
    QStringList keys;
    for (const TForeignKey& key : database.LoadForeignKeys()) {
        keys << Format("%s.%s(%s) <- %s.%s(%s)", key.KeyNameSpace, key.KeyTable, key.KeyColumns.join(u','),
                       key.ChildNameSpace, key.ChildTable, key.ChildColumns.join(u','));
    }
    // Sorted, so that the test does not depend on the order in which the source lists its keys.
    keys.sort();
    EXPECT_THAT(keys, ElementsAre("SHOP.CLIENT(ID) <- SHOP.NOTE(CLIENT_ID)", "SHOP.Region(NAME) <- SHOP.CLIENT(HOME)",
                                  "SHOP.Region(NO,CODE) <- SHOP.CLIENT(REGION_NO,REGION_CODE)"));
}

TEST(CoreDatabase, FindsByExactNameAndByID) {
    TTestDatabase database("create table A (X); create table B (X); create view V as select 1;");
    TCoreTable& table = database.Tables.GetItem(1);
    EXPECT_EQ(database.Tables.Find("SHOP.B"), &table);
    // A name without a schema is looked up in the database's own schema.
    EXPECT_EQ(database.Tables.Find("B"), &table);
    EXPECT_EQ(database.Tables.FindByID(table.ID), &table);
    // The lookup is exact, letter case included, so "b" does not find "B".
    EXPECT_EQ(database.Tables.Find("SHOP.b"), nullptr);
    EXPECT_EQ(database.Tables.FindTable("B", "HR"), nullptr);
    EXPECT_EQ(database.Tables.FindByID(database.Views.GetItem(0).ID), nullptr);
    EXPECT_EQ(database.Views.FindByID(table.ID), nullptr);
}

TEST(CoreDatabase, SelectsFromObjectsWithAwkwardNames) {
    for (const QString schema : {"my.shop", "o'\"k", "temp", "main"}) {
        for (const QString name : {"a.b", "lower case", "it's", "12\"", "\"q\"", "Größe (1).x", "DUAL"}) {
            SCOPED_TRACE(schema + " " + name);
            const QString quoted = TOraSqlDatabase().QuoteExactName(name);
            // One quoted name serves as table and as column: %0:s goes back to the first argument
            // each time.
            TTestDatabase database(Format("create table %s (%0:s); insert into %0:s values (7)", quoted), schema);
            const QString qualified = schema.toUpper() + "." + name;
            TCoreTable* table = database.Tables.Find(qualified);
            ASSERT_NE(table, nullptr);
            table->GetFields().Refresh();
            const QString sql = Format("select t.%s from %s t", table->GetFields().GetItem(0).GetQualifiedName(true),
                                       database.QuoteQualifiedName(qualified));
            // Getting 7 back shows that the right table was read, also for the one called DUAL, a
            // name that otherwise answers queries without being created.
            EXPECT_THAT(SelectRows(database, sql), ElementsAre("7"));
        }
    }
}

TEST(CoreDatabase, QuotesAndSplitsNames) {
    const TOraSqlDatabase database;
    EXPECT_EQ(database.QuoteName(R"(a"b)"), R"("a""b")");
    // A name that is already well quoted is left as it is, also behind a schema. The text two
    // lines below starts with a quoted name but goes on after it, so it is quoted as a whole and
    // cannot add anything to a statement.
    EXPECT_EQ(database.QuoteName(R"("a""b")"), R"("a""b")");
    EXPECT_EQ(database.QuoteName(R"(HR."b")"), R"(HR."b")");
    EXPECT_EQ(database.QuoteName(R"("a" from other --)"), R"("""a"" from other --")");
    EXPECT_EQ(database.UnquoteName(R"("a""b")"), R"(a"b)");
    EXPECT_EQ(database.UnquoteName("\""), "\"");
    // The split is at the first dot; later dots belong to the object name.
    EXPECT_EQ(database.QuoteQualifiedName("HR.a.b"), R"("HR"."a.b")");

    EXPECT_EQ(ExtractSchemaName("HR.a.b") + "|" + ExtractObjectName("HR.a.b"), "HR|a.b");
    for (const QString whole : {"EMP", "EMP.", "f(a.b)", ""})
        EXPECT_EQ(ExtractSchemaName(whole) + "|" + ExtractObjectName(whole), "|" + whole);
}

TEST(CoreDatabase, ClonesWorkSideBySide) {
    const TTestDatabase shared("create table A (X); insert into A values (1); create view V as select X from A;");
    const auto work = [&] {
        const auto clone = shared.Clone();
        // A clone starts without a connection, and each thread opens its own.
        EXPECT_THAT(ErrorOf([&] { clone->OpenQuery("select 1 from dual"); }), HasText("Not connected"));
        clone->Connect();
        // With the lists copied, the view is found without reading the catalogue again.
        shared.CopyMetadataTo(*clone);
        TCoreFields& fields = clone->Views.Find("SHOP.V")->GetFields();
        fields.Refresh();
        EXPECT_THAT(NamesOf(fields), ElementsAre("X"));
        EXPECT_EQ(AsInteger(clone->OpenQuery("select X from " + clone->QuoteQualifiedName("SHOP.A")).Row()[0]), 1);
    };
    { const std::jthread threads[] = {std::jthread(work), std::jthread(work), std::jthread(work)}; }
    // The threads were joined at the end of their block. The clones loaded fields into their own
    // copies, so the shared view still has none.
    EXPECT_EQ(shared.Views.GetItem(0).GetFields().Count(), 0);
}

}  // namespace
