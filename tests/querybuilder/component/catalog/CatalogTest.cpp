/*
 * Checks how objects and foreign keys are read from the system catalogs of different database
 * servers, and how the universal dialect finds out which server it talks to. A test prepares a
 * metadata provider, either one that replays recorded answers or an SQLite file dressed up as
 * another server's catalog, and gives it to Context. Load then fills Container through the
 * dialect's queries, and the test compares the objects, the relations and, where the choice of
 * query matters, the log of queries sent. Answers and grants must be in place before Load runs.
 */
#include "platform/db/DataSet.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataFilter.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/universal/UniversalSynProvider.h"
#include "tests/querybuilder/component/catalog/support/RecordedCatalog.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"
#include "tests/support/TestDatabase.h"

namespace {

using enum TvqUniversalSyntaxServerType;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// One row pairs one field of a primary key with one field of a foreign key. Answers list their
// values in the order of these names, split at the same sign.
const QString kPairColumns =
    "PK_TABLE_DATABASE|PK_SCHEMA_NAME|PK_TABLE_NAME|PK_FIELD_NAME|"
    "FK_TABLE_DATABASE|FK_SCHEMA_NAME|FK_TABLE_NAME|FK_FIELD_NAME|ORDINAL";

// Runs the queries on SQLite. Another server's catalog is played by tables, its spellings replaced by SQLite's.
struct TEmbeddedServer : TvqBaseMetadataProvider {
    // Folder is a member and so exists before this body writes the file into it.
    explicit TEmbeddedServer(const QString& script) { RunSqlScript(Folder / "server.sqlite", script); }

    std::unique_ptr<TDataSet> CreateDataSet(const QString& sql) override {
        // The replacements run in list order over the whole text and ignore case. With
        // "information_schema." replaced by nothing, a query on INFORMATION_SCHEMA.TABLES reads
        // the script's own table named tables.
        QString text = sql;
        for (const auto& [theirs, ours] : Spellings)
            text.replace(theirs, ours, Qt::CaseInsensitive);
        return TEmbeddedConnection(Folder / "server.sqlite").CreateDataSet(text);
    }

    TTempFolder Folder;
    std::vector<std::pair<QString, QString>> Spellings;
};

class CatalogTest : public testing::Test, protected TDialectBench {
protected:
    explicit CatalogTest(const QString& dialect = "universal") : TDialectBench(dialect) {
        Context.SetMetadataProvider(&Server);
        Context.SetMetadataContainer(&Container);
    }

    // Fits only a fixture built with the universal dialect, which OracleCatalogTest is not.
    TvqUniversalSyntaxProvider& Universal() { return As<TvqUniversalSyntaxProvider>(); }

    // Switches detection off, so that the given server is used without any probe having to be
    // answered.
    void Assume(TvqUniversalSyntaxServerType server) {
        Universal().AutoDetectServer = false;
        Universal().SetPreferredServer(server);
    }

    // Starts from an empty container and an empty log, so later checks see this load alone;
    // recorded answers and grants stay. Without a database the name has no parts, and the dialect
    // has to work out the current one.
    void Load(const QString& database = {}) {
        Container.Clear();
        Server.Queries.clear();
        const auto name =
            database.isEmpty() ? std::make_unique<TSQLQualifiedName>(Context) : Context.ParseObjectName(database);
        Container.LoadMetadata(&Filter, name.get());
    }

    // Follows a synonym to its target: when S stands for HR.P, the result for s is HR.P.
    QString Found(const QString& name) {
        const TvqMetadataObject* object = Container.FindObjectByName(*Context.ParseObjectName(name));
        return object ? object->Resolved().FullName().GetUnquotedSQL() : "none";
    }

    TRecordedCatalog Server;
    TvqMetadataFilter Filter;
    TvqMetadataContainer Container{nullptr, Context};
};

TEST_F(CatalogTest, EachServerIsDetectedByItsProbe) {
    const struct {
        const char *Query, *Column, *Value;
        TvqUniversalSyntaxServerType Server;
        // How the identifier [a b] must be printed once the server is known.
        const char* Quoted;
    } cases[] = {
        {"sp_server_info", "attribute_value", "microsoft sql server", ustMSSQL, "[a b]"},
        {"sp_server_info", "attribute_value", "SQL Server", ustUnknown, "\"a b\""},
        {"#01/01/01#", "AccessDate", "2001-01-01", ustMSAccess, "[a b]"},
        {"SCHEMA()", "DATABASE()", "NULL", ustMySQL, "`a b`"},
        {"V_$VERSION", "BANNER", "Personal Oracle Database 11g", ustOracle, "\"a b\""},
        {"pg_class limit 1", "version", "PostgreSQL", ustPostgreSQL, "\"a b\""},
        {"rdb$relations", "RDB$VIEW_BLR", "NULL", ustInterbase, "\"a b\""},
        {"SYSDUMMY1", "USER_NAME", "ME", ustDB2, "\"a b\""},
        {"xp_msver", "x", "iAnywhere Solutions", ustSybase, "[a b]"},
        {"@@version", "x", "Adaptive Server Enterprise/15.0", ustSybase, "[a b]"},
        {"@@version", "x", "5.0.45", ustUnknown, "\"a b\""},
        {"from systables", "tabname", "t", ustUnknown, "\"a b\""},
    };
    for (const auto& each : cases) {
        // A fresh catalog for each case, so that a single probe gets an answer and the earlier
        // cases cannot decide this one.
        TRecordedCatalog server;
        server.Answer(each.Query, each.Column, {each.Value});
        Context.SetMetadataProvider(&server);
        Universal().DetectServer(Context);
        EXPECT_EQ(Universal().CurrentDescriptor().ServerType, each.Server) << each.Value;
        // Detection also changes the syntax of the context: the same identifier comes back in
        // backquotes for MySQL and in double quotes for an unknown server.
        EXPECT_EQ(Context.ParseIdentifier("[a b]")->GetSQL(), each.Quoted) << each.Value;
    }
}

TEST_F(CatalogTest, ThePreferredServerIsProbedFirstAndTheCurrentOneNext) {
    const auto detected = [&](TvqUniversalSyntaxServerType preferred) {
        Universal().SetPreferredServer(preferred);
        Server.Queries.clear();
        TSQLQualifiedNamesList databases(Context);
        Universal().GetDatabasesList(Context, databases);
        return Universal().CurrentDescriptor().ServerType;
    };
    // Both the MySQL and the SQLite probe would succeed, so the result depends on which is sent
    // first.
    Server.Answer("SCHEMA()", "x");
    Server.Answer("sqlite_master", "x");
    EXPECT_EQ(detected(ustSQLite), ustSQLite);
    EXPECT_EQ(detected(ustDB2), ustSQLite);
    // The DB2 probe gets no answer and the current SQLite is asked next, which makes two queries.
    // MySQL, which would have answered too, is not reached.
    EXPECT_EQ(Server.Queries.size(), 2);

    // When the provider cannot run SQL there is nothing to probe, and the preferred server is
    // taken at its word.
    Server.RunsSQL = false;
    EXPECT_EQ(detected(ustFirebird), ustFirebird);
    EXPECT_THAT(Server.Queries, IsEmpty());
}

TEST_F(CatalogTest, ThePreferredServerTakesOverOnlyWhenObjectsOrDatabasesAreLoaded) {
    const auto quoted = [&] { return Context.ParseIdentifier("[a b]")->GetSQL(); };
    Server.RunsSQL = false;
    Universal().SetPreferredServer(ustMySQL);
    // This value does not show at any point: before the takeover the getter answers non-sensitive,
    // and afterwards upper-case sensitivity.
    Universal().SetIdentCaseSens(TvqIdentCaseSensitivity::icsSensitiveLowerCase);
    EXPECT_EQ(quoted(), "[a b]");
    EXPECT_EQ(Universal().GetIdentCaseSens(), TvqIdentCaseSensitivity::icsNonSensitive);
    TvqMetadataContainer relations(nullptr, Context);
    // Loading relations alone does not trigger the takeover, so the brackets stay.
    Universal().LoadMetadataRelations(Context, relations, nullptr, nullptr);
    EXPECT_EQ(quoted(), "[a b]");

    TSQLQualifiedNamesList databases(Context);
    Universal().GetDatabasesList(Context, databases);
    EXPECT_EQ(quoted(), "`a b`");
    EXPECT_EQ(Universal().GetIdentCaseSens(), TvqIdentCaseSensitivity::icsSensitiveUpperCase);
}

TEST_F(CatalogTest, WhatTheCatalogDoesNotGiveIsLeftToTheMetadataProvider) {
    // Relies on ustUnknown being the last value of an enum without gaps; a server added after it
    // would not be tested.
    for (int server = 0; server <= static_cast<int>(ustUnknown); ++server) {
        Assume(static_cast<TvqUniversalSyntaxServerType>(server));
        EXPECT_THAT(ErrorOf([&] { Load(); }), HasText("not supported by this metadata provider")) << server;
    }
}

TEST_F(CatalogTest, SQLiteGivesItsObjectsAndKeys) {
    // The primary key names region before num, unlike the table, and a key that refers to ORDERS
    // without fields must follow the key's order. CODE must come back in the spelling of the
    // table, and the reference to the missing table gone must yield no relation.
    TEmbeddedServer server(R"(
        create table orders (note, num, region, code unique, primary key (region, num));
        create table lines (a, b, c, d, e references orders (CODE), f references gone,
                            foreign key (a, b) references ORDERS, foreign key (c, d) references orders (num, region));
        create view big as select * from orders;)");
    Context.SetMetadataProvider(&server);
    Load("MAIN");
    EXPECT_EQ(Container.GetCount(), 3);
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table orders", "table lines", "view big"));
    EXPECT_THAT(RelationsOf(Container),
                UnorderedElementsAre("orders(region,num) < lines(a,b)", "orders(num,region) < lines(c,d)",
                                     "orders(code) < lines(e)"));
}

TEST_F(CatalogTest, TwoKeysBetweenTheSameTablesStayApartInTheInformationSchema) {
    // Both foreign keys point at the same primary key, and their rows alternate: f1, f2, f1, f2.
    // Rows must be gathered by constraint name, or the fields a, m, b and n would be mixed into
    // wrong pairs.
    TEmbeddedServer server(R"(
        create table tables as select 'db' table_catalog, 's' table_schema, column1 table_name, column2 table_type
            from (values ('p', 'BASE TABLE'), ('c', 'TABLE'), ('v', 'VIEW'));
        create table views as select * from tables where table_type = 'VIEW';
        create table referential_constraints as
            select 'db' constraint_catalog, 's' constraint_schema, column1 constraint_name, 'db' unique_constraint_catalog,
                   's' unique_constraint_schema, 'pk' unique_constraint_name from (values ('f1'), ('f2'));
        create table key_column_usage as
            select 'db' constraint_catalog, 's' constraint_schema, column1 constraint_name, 'db' table_catalog,
                   's' table_schema, column2 table_name, column3 column_name, column4 ordinal_position
            from (values ('pk', 'p', 'x', 1), ('pk', 'p', 'y', 2), ('f1', 'c', 'a', 1), ('f2', 'c', 'm', 1),
                         ('f1', 'c', 'b', 2), ('f2', 'c', 'n', 2));)");
    server.Spellings = {{"information_schema.", ""}, {"[o'x].", ""}};
    Context.SetMetadataProvider(&server);
    ASSERT_TRUE(SQL92LoadMetadataObjects(Context, Container, nullptr, nullptr));
    ASSERT_TRUE(SQL92LoadMetadataRelations(Context, Container, nullptr, nullptr));
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table db.s.p", "table db.s.c", "view db.s.v"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("db.s.p(x,y) < db.s.c(a,b)", "db.s.p(x,y) < db.s.c(m,n)"));

    // The apostrophe in the database name must not break the query; the load succeeds and the
    // count stays at three.
    EXPECT_TRUE(SQL92LoadMetadataObjects(Context, Container, nullptr, Context.ParseObjectName("[o'x]").get()));
    EXPECT_EQ(Container.GetCount(), 3);
}

TEST_F(CatalogTest, MSSQLChoosesItsQueriesByVersionAndDatabase) {
    Assume(ustMSSQL);
    Server.Answer("as CATALOG_NAME", "CATALOG_NAME", {"shop"});
    Server.Answer("USER_NAME()", "user_name", {"ann"});
    Server.Answer("dbo.sp_tables", "TABLE_OWNER|TABLE_NAME|TABLE_TYPE", {"dbo|t|TABLE", "sys|objects|VIEW"});
    Server.Answer("exec dbo.sp_tables", "RETURN_VALUE");
    Server.Answer("AS udf", "PROCEDURE_SCHEMA|PROCEDURE_NAME|PROCEDURE_TYPE", {"dbo|f|PROCEDURE"});
    Server.Answer("sys.synonyms", "SYNONYM_SCHEMA|SYNONYM_NAME|SYNONYM_TYPE|REFERENCED_OBJECT_NAME",
                  {"ann|s|SYNONYM|[dbo].[t]"});
    Server.Grant({"INFORMATION_SCHEMA.TABLES", "sys.all_objects", "[my db].dbo.sysobjects", "[my db].dbo.sysusers"});
    // The objects take the database name as it was given, here in capitals, while the load without
    // a name below uses the server's own spelling, shop.
    Load("SHOP");
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table SHOP.dbo.t", "system view SHOP.sys.objects",
                                                  "procedure SHOP.dbo.f", "synonym SHOP.ann.s"));
    Load();
    // The current user is ann, yet t is found in dbo; the synonym s leads to the same table.
    EXPECT_EQ(Found("t"), "shop.dbo.t");
    EXPECT_EQ(Found("s"), "shop.dbo.t");

    // Version 8 reads procedures from sysobjects of the named database. The three objects are the
    // two from sp_tables and the procedure, without the synonym.
    Server.Answer("@@microsoftversion", "VersionMajor", {"8"});
    Load("[my db]");
    EXPECT_THAT(Server.Queries, Contains("exec [my db].dbo.sp_tables"));
    EXPECT_THAT(Server.Queries, Contains(HasText("FROM [my db].dbo.sysobjects AS udf")));
    EXPECT_EQ(Container.GetCount(), 3);

    // The procedure now returns no tables, so the objects have to come from INFORMATION_SCHEMA
    // instead.
    Server.Answer("sp_tables", "RETURN_VALUE");
    Server.Answer("as TABLE_TYPE from INFORMATION_SCHEMA", "TABLE_SCHEMA|TABLE_NAME|TABLE_TYPE", {"dbo|u|BASE TABLE"});
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table shop.dbo.u"));

    Server.Answer("@@microsoftversion", "VersionMajor", {"15"});
    Server.Answer("sp_databases", "DATABASE_NAME", {"master", "shop"});
    Server.Queries.clear();
    TSQLQualifiedNamesList databases(Context);
    Universal().GetDatabasesList(Context, databases);
    EXPECT_EQ(databases.GetCount(), 2);
    // The catalog views are tried from sys.databases down to sysdatabases. Neither is answered,
    // and the fourth query, sp_databases, gives the two names.
    EXPECT_THAT(Server.Queries, ElementsAre(testing::_, HasText("sys.databases"), HasText("sysdatabases"), testing::_));
    // The server says 15, but the dialect's queries are told 10.
    EXPECT_EQ(MSSQLGetServerMajorVersion(&Server), 10);
}

// The parts are weighted 10000, 100 and 1, and a single digit after the first part is multiplied
// by ten: 5.1.9 is 50000 + 1000 + 90 = 51090, while 5.0.45 is 50000 + 0 + 45 = 50045. Text around
// the numbers is ignored, but a text without a number is an error.
TEST(MySQLVersionTest, ASingleDigitCountsAsTens) {
    for (const auto& [text, version] : {std::pair{"4.1.0", 41000},
                                        {"5.0.45-log", 50045},
                                        {"5.1.9", 51090},
                                        {"v5", 50000},
                                        {"10.11.19-MariaDB", 101119}})
        EXPECT_EQ(MySQLParseServerVersion(text), version) << text;
    EXPECT_EQ(ErrorOf([] { MySQLParseServerVersion("new"); }), "new is invalid version value");
}

TEST_F(CatalogTest, MySQLKeysBelongToTheReferencedTable) {
    // In a LIKE pattern the underscore of a_b would match aXb too and bring in the table stranger.
    // The PRIMARY row refers to no table and must not become a relation, and the rows of f1 and f2
    // alternate.
    TEmbeddedServer server(R"(
        create table tables as select column1 table_schema, column2 table_name, 'BASE TABLE' table_type
            from (values ('a_b', 'p'), ('a_b', 'c'), ('aXb', 'stranger'), ('o''x', 'q'));
        create table key_column_usage as
            select 'a_b' table_schema, 'c' table_name, column1 constraint_name, column2 column_name, column3 ordinal_position,
                   'a_b' referenced_table_schema, column4 referenced_table_name, column5 referenced_column_name
            from (values ('PRIMARY', 'id', 1, null, null), ('f1', 'a', 1, 'p', 'x'), ('f2', 'm', 1, 'p', 'x'),
                         ('f1', 'b', 2, 'p', 'y'), ('f2', 'n', 2, 'p', 'y'));)");
    // Function calls are replaced by literals, which makes a_b the current database and 5.0.45 the
    // version.
    server.Spellings = {{"information_schema.", ""}, {"DATABASE()", "'a_b'"}, {"version()", "'5.0.45'"}};
    Context.SetMetadataProvider(&server);
    Assume(ustMySQL);
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table a_b.p", "table a_b.c"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("a_b.p(x,y) < a_b.c(a,b)", "a_b.p(x,y) < a_b.c(m,n)"));
    Load("`o'x`");
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table o'x.q"));
}

TEST_F(CatalogTest, MySQLWithoutACurrentDatabaseLoadsThemAll) {
    Assume(ustMySQL);
    Server.Answer("version()", "version()", {"4.1.22"});
    Server.Answer("show databases", "Database", {"a", "locked", "x\\"});
    Server.Answer("show tables from `a`", "Tables_in_a", {"t"});
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table a.t"));

    Server.Answer("version()", "version()", {"5.0"});
    // The name enters the query as hexadecimal bytes, 78 for x and 5c for the backslash, so it
    // needs no escaping.
    Server.Answer("table_schema = _utf8 x'785c'", "table_name|table_type", {"v|VIEW"});
    Server.Grant({"information_schema.tables"});
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("view x\\.v"));
}

TEST_F(CatalogTest, PostgreSQLNamesKeepTheirCase) {
    Assume(ustPostgreSQL);
    // The catalog spells Shop and Sales with capitals, and the objects must keep them. pg_demo
    // counts as a system table although it lies in Sales.
    Server.Answer("cast(current_database()", "current_database", {"Shop"});
    Server.Answer("current_schemas", "array_to_string", {"pg_catalog;Sales"});
    Server.Answer("as TABLETYPE", "schemaname|tablename|tabletype",
                  {"Sales|p|r", "Sales|pg_demo|r", "information_schema|views|v"});
    Server.Answer("pg_constraint", kPairColumns,
                  {"Shop|Sales|p|y|Shop|Sales|p|b|1", "Shop|Sales|p|x|Shop|Sales|p|a|2"});
    Server.Grant(
        {"pg_catalog.pg_class", "INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS", "INFORMATION_SCHEMA.KEY_COLUMN_USAGE"});
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table Shop.Sales.p", "system table Shop.Sales.pg_demo",
                                                  "system view Shop.information_schema.views"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("Shop.Sales.p(y,x) < Shop.Sales.p(b,a)"));
    // The lookup ignores case and needs no schema, since Sales is among the current schemas.
    EXPECT_EQ(Found("P"), "Shop.Sales.p");
    EXPECT_THAT(ErrorOf([&] { Load("other"); }), HasText("not supported for database other"));
}

TEST_F(CatalogTest, DB2NamesLoseTheirPadding) {
    Assume(ustDB2);
    Server.Answer("CURRENT_SERVER", "CATALOG_NAME", {"DB"});
    // The schema names arrive filled up with blanks. Unless these are cut off, ME would match
    // neither the default schema nor the schema in the row of the key.
    Server.Answer("CURRENT SCHEMA", "DEF_SCHEMA", {"ME      "});
    Server.Answer("systables) as q", "TABLE_SCHEMA|TABLE_NAME|TABLE_TYPE|REF_TABLE_SCHEMA|REF_TABLE_NAME",
                  {"ME      |T|S|NULL|NULL", "SYSCAT  |V|V|NULL|NULL", "ME      |A|A|ME      |T"});
    Server.Answer("function_type", "ROUTINESCHEMA|ROUTINENAME", {"ME      |F"});
    Server.Answer("key_seq",
                  "PK_SCHEMA_NAME|PK_TABLE_NAME|PK_FIELD_NAME|FK_SCHEMA_NAME|FK_TABLE_NAME|FK_FIELD_NAME|ORDINAL",
                  {"ME|T|ID|ME|T|BOSS|1"});
    Server.Grant({"SYSIBM.SYSDUMMY1", "sysibm.systables", "sysibm.sysroutines", "sysibm.sqlforeignkeys"});
    Load();
    EXPECT_THAT(ObjectsOf(Container),
                ElementsAre("table DB.ME.T", "system view DB.SYSCAT.V", "synonym DB.ME.A", "procedure DB.ME.F"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("DB.ME.T(ID) < DB.ME.T(BOSS)"));
    EXPECT_EQ(Found("a"), "DB.ME.T");
    // Another database is reached by putting its name in front of the catalog tables.
    Load("far");
    EXPECT_THAT(Server.Queries, Contains(HasText("from far.sysibm.sqlforeignkeys")));
}

TEST_F(CatalogTest, InterbaseKeysAreReadInTheOrderOfTheirIndexes) {
    // No server is assumed, so it has to be recognized by the table rdb$relations. Names carry
    // trailing blanks, and a null system flag means a user's object. The segments are stored
    // against their positions, which start at 0: Y and B come first, then X and A.
    TEmbeddedServer server(R"(
        create table rdb$relations (rdb$relation_name, rdb$system_flag, rdb$view_blr);
        insert into rdb$relations values ('P  ', 0, null), ('RDB$PAGES ', 1, null), ('V  ', null, 'x');
        create table rdb$procedures as select 'F  ' rdb$procedure_name;
        create table rdb$indices (rdb$index_name, rdb$relation_name, rdb$foreign_key);
        insert into rdb$indices values ('PK', 'P  ', null), ('FK', 'C  ', 'PK');
        create table rdb$index_segments (rdb$index_name, rdb$field_name, rdb$field_position);
        insert into rdb$index_segments values ('PK', 'X ', 1), ('PK', 'Y ', 0), ('FK', 'A ', 1), ('FK', 'B ', 0);)");
    Context.SetMetadataProvider(&server);
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table P", "system table RDB$PAGES", "view V", "procedure F"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("P(Y,X) < C(B,A)"));
}

TEST_F(CatalogTest, SybaseNamesADatabaseOnlyWhenItIsGivenOne) {
    Assume(ustSybase);
    Server.Answer("DB_NAME(DB_ID())", "x", {"db"});
    Server.Answer("cast(user_name()", "x", {"NULL"});
    Server.Answer("sp_tables", "table_owner|table_name|table_type", {"dbo|p|TABLE", "sys|v|VIEW"});
    Server.Answer("@@version", "x", {"Adaptive Server Enterprise/15.0"});
    // The last column carries the number of the key instead of an ordinal: both rows say 7 and so
    // form one relation, with the fields in row order. The databases are empty and are filled in
    // as db.
    Server.Answer("sysreferences", QString(kPairColumns).replace("ORDINAL", "foreign_key_id"),
                  {"|dbo|p|x||dbo|c|a|7", "|dbo|p|y||dbo|c|b|7"});
    Load();
    EXPECT_THAT(Server.Queries, Contains("exec dbo.sp_tables"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("db.dbo.p(x,y) < db.dbo.c(a,b)"));
    EXPECT_EQ(Found("p"), "db.dbo.p");

    // The same name is needed in two forms: in brackets before the procedure, and as a string
    // literal with the apostrophe doubled.
    Load("[o'x]");
    EXPECT_THAT(Server.Queries, Contains("exec [o'x].dbo.sp_tables"));
    EXPECT_THAT(Server.Queries.last(), HasText("isnull(db_name(r.pk_database_id), 'o''x')"));
    // This answer marks the other branch of Sybase servers, whose keys are read from SYS.SYSFKCOL
    // and not from sysreferences.
    Server.Answer("xp_msver", "x", {"Sybase, Inc."});
    Load("far");
    EXPECT_THAT(Server.Queries.last(), HasText("join far.SYS.SYSFKCOL"));
}

TEST_F(CatalogTest, InformixKeysPairThePartsOfBothIndexes) {
    QString moreParts;
    // The query expects sixteen parts for an index. The script sets the first two, and the rest
    // are 0, which means unused.
    for (int part = 3; part <= 16; ++part)
        moreParts += QString(", 0 part%1").arg(part);
    // The parts are column numbers whose sign does not count: 3 and -2 are y and x of table p, 1
    // and 2 are a and b of table c. That pairs y with a and x with b. The table of type Q must not
    // be loaded.
    TEmbeddedServer server(R"(
        create table systables (tabid, tabname, owner, tabtype);
        insert into systables values (1, 'p', 'me ', 'T'), (2, 'c', 'me ', 'T'), (3, 's', 'me ', 'S'), (4, 'q', 'me ', 'Q');
        create table syscolumns (tabid, colno, colname);
        insert into syscolumns values (1, 1, 'note'), (1, 2, 'x'), (1, 3, 'y'), (2, 1, 'a'), (2, 2, 'b');
        create table sysconstraints (constrid, tabid, constrtype, idxname);
        insert into sysconstraints values (10, 1, 'P', 'pk'), (20, 2, 'R', 'fk');
        create table sysreferences as select 20 constrid, 10 "primary", 1 ptabid;
        create table sysindexes as select column1 idxname, column2 tabid, column3 part1, column4 part2)" +
                           moreParts + " from (values ('pk', 1, 3, -2), ('fk', 2, 1, 2));");
    // SQLite reserves the word primary, so the column has to be quoted there.
    server.Spellings = {{"r.primary", "r.\"primary\""}};
    Context.SetMetadataProvider(&server);
    Assume(ustInformix);
    Load();
    EXPECT_THAT(ObjectsOf(Container), ElementsAre("table me.p", "table me.c", "view me.s"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("me.p(x,y) < me.c(b,a)"));
}

class OracleCatalogTest : public CatalogTest {
protected:
    OracleCatalogTest() : CatalogTest("oracle") {
        Server.Answer("sys_context", "x", {"HR"});
        Server.Answer("from all_tables", "OWNER|TABLE_NAME|COMMENTS", {"HR|P|Parents", "HR|C|NULL", "SYS|DUAL|NULL"});
        Server.Answer("from all_views", "OWNER|VIEW_NAME", {"HR|V"});
        Server.Answer("from all_synonyms", "OWNER|SYNONYM_NAME|TABLE_OWNER|TABLE_NAME|DB_LINK", {"PUBLIC|S|HR|P|NULL"});
        // Of these keys, FK alone is to show up as a relation. SHORT has one field against the two
        // of the primary key, TWIN repeats FK, and AWAY points at a table of OE, which is not
        // among the loaded ones.
        Server.Answer("r_constraint_name", "OWNER|CONSTRAINT_NAME|CONSTRAINT_TYPE|R_OWNER|R_CONSTRAINT_NAME",
                      {"HR|FK|R|HR|PK", "HR|SHORT|R|HR|PK", "HR|TWIN|R|HR|PK", "HR|AWAY|R|OE|PK", "HR|PK|P|NULL|NULL",
                       "OE|PK|P|NULL|NULL"});
        // CHECKED has no position and no entry among the constraints above, so it must be skipped.
        Server.Answer("column_name,position", "OWNER|CONSTRAINT_NAME|TABLE_NAME|COLUMN_NAME|POSITION",
                      {"HR|AWAY|C|A|1", "HR|CHECKED|C|A|NULL", "HR|FK|C|A|1", "HR|FK|C|B|2", "HR|PK|P|X|1",
                       "HR|PK|P|Y|2", "HR|SHORT|C|A|1", "HR|TWIN|C|A|1", "HR|TWIN|C|B|2", "OE|PK|P|X|1"});
        Server.Grant({"all_tables", "all_views", "all_constraints", "all_cons_columns"});
    }
};

TEST_F(OracleCatalogTest, ObjectsAndKeysComeFromTheDictionary) {
    // The exclusion has to reach the server as a condition on the name column of the dictionary
    // view, not just sort out rows afterwards.
    Filter.Items.push_back({.ObjectMask = "BIN$%", .Exclude = true});
    Load();
    EXPECT_THAT(ObjectsOf(Container),
                ElementsAre("table HR.P", "table HR.C", "system table SYS.DUAL", "view HR.V", "synonym S"));
    EXPECT_THAT(RelationsOf(Container), ElementsAre("HR.P(X,Y) < HR.C(A,B)"));
    EXPECT_EQ(Container.GetObject(0).LongDescription, "Parents");
    EXPECT_EQ(Found("s"), "HR.P");
    EXPECT_EQ(Found("c"), "HR.C");
    EXPECT_THAT(Server.Queries, Contains(HasText("views where ((VIEW_NAME not like 'BIN$%'))")));
}

TEST_F(OracleCatalogTest, TheObjectsBehindALinkKeepIt) {
    for (const char* link : {"far", "@far"}) {
        auto name = std::make_unique<TSQLQualifiedName>(Context);
        // The link can arrive as the link part of the name or as a plain first part; both must
        // lead to the same queries.
        if (*link == '@')
            name->LinkPart = Context.ParseIdentifier("far");
        else
            name->AppendPartText(link);
        Container.Clear();
        // Without a filter the query keeps the neutral condition (0=0).
        Container.LoadMetadata(nullptr, name.get());
        EXPECT_THAT(Server.Queries, Contains("select * from all_views@far where (0=0)"));
        EXPECT_EQ(Found("hr.p@far"), "HR.P@far");
        // Objects behind a link are known only together with it, so the bare name must find
        // nothing.
        EXPECT_EQ(Found("hr.p"), "none");
        EXPECT_THAT(RelationsOf(Container), IsEmpty());
    }
    // A database name of two parts cannot stand for a link and is refused.
    EXPECT_THAT(ErrorOf([&] { Load("a.b"); }), HasText("not supported for database a.b"));
}

}  // namespace
