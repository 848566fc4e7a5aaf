/*
 * Drives the query builder's model and compares the SQL that it writes back. A test loads a
 * statement or adds tables, edits links, datasources, rows or union parts, and checks the whole
 * text or a part cut out of it. The fixture is itself a bench, so a test can replace its query
 * many times while the tables in the metadata stay. Those tables decide how columns are written:
 * with t known, a comes out as t.a, otherwise it stays a.
 */
#include <QRegularExpression>

#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/dialects/oracle/OracleSynProvider.h"
#include "tests/querybuilder/component/model/ModelBench.h"

namespace {

using testing::ElementsAre;

// Oracle's grammar with another server's capabilities.
struct TOtherServer : TvqOracleSyntaxProvider {
    bool SupportsOracleOuterJoin() const override { return false; }
    bool SupportsStarOuterJoin() const override { return true; }
    bool RequiresNestedJoins() const override { return true; }
    bool SupportsUnionsInSubQueries() const override { return false; }
};

class Model : public testing::Test, public TModelBench {
protected:
    // The text from the given word on.
    QString Tail(const QString& word) {
        // The search minds letter case and stops at the first match. For a missing word indexOf
        // gives -1, and mid then returns the whole text, so a failed comparison shows all of the
        // SQL.
        const QString sql = SQL();
        return sql.mid(sql.indexOf(word));
    }
    // WHERE and whatever follows it are included, so one expectation covers both the joins and the
    // conditions.
    QString From() { return Tail("From").sliced(5); }
    // Each SELECT as the letter of its table.
    QString Union() { return SQL().remove("Select * From "); }

    void AddTables(const QString& names) {
        // Clearing first lets a test call this in a loop without the tables of the round before,
        // which would otherwise force new aliases.
        Builder.ClearQuery();
        for (const QString& name : names.split(' '))
            Select().AddObjectByName(name);
    }
    void LoadUnion(QString letters) {
        // Only a capital A to D that is a word by itself is replaced, so the operators and
        // brackets stay: "A minus (B)" becomes "select * from A minus (select * from B)".
        static const QRegularExpression kLetter(R"(\b([A-D])\b)");
        Builder.SetSQL(letters.replace(kLetter, R"(select * from \1)"));
    }
    // The index counts the parts of the outermost level, whereas Select counts the SELECTs inside
    // brackets too. In "A minus (B union C)" the brackets are part 1, and B is Select(1). The cast
    // throws when the part is a single SELECT.
    TvqUnionGroup& Brackets(int index) { return dynamic_cast<TvqUnionGroup&>(Builder.Query().GetPart(index)); }
};

TEST_F(Model, LoadingKeepsWhatWasWritten) {
    AddTable("t", "a b");
    // Each statement is already spelled as the builder writes it, so loading must change nothing.
    // The sort "a, t.a Desc, t.a" shows what can get lost: the bare a is the alias of t.b, while
    // t.a is the column, and the repeated item has to survive.
    for (const char* sql : {
             "Select * From a Cross Join b Left Join c On a.x = c.x And b.y = c.y",
             "Select * From a Left Join (b Cross Join c) On a.x = b.x",
             "Select * From c, a Right Outer Join b On x = y And b.z = 5 Inner Join d On a.x = b.x",
             "Select Count(t.a), t.a From t Group By t.a Order By t.a",
             "Select t.a As b, t.b As a From t Order By a, t.a Desc, t.a",
             "Select t.a, t.b From t Group By t.b, t.a",
             "Select t.a, t.b From t Where t.b = ? And t.a = ?",
             "Select * From t Connect By Prior t.a = t.b Order Siblings By t.a",
             "Select * From a, b Where Not Exists(Select 1 From c Where a.x = b.y)",
             "Select * From t Where t.a In (Select a From unknown)",
             "(Select t.a From t) Union All Select t.b From t Order By a",
             "With w As (Select t.a From t) Select w.a From w",
             "Select * From (Select RowNum, t.a From t) x Where RowNum < 3",
             "Select a From t Where t.a > 0 Model Dimension By (a) Measures (b) Rules (b[1] = b + 1) Order By a, b",
         })
        EXPECT_EQ(Echo(sql), sql);
}

// Joins

TEST_F(Model, AnOnConditionBecomesOneLinkForEachOperand) {
    Builder.SetSQL("select * from a left join b on b.y = a.x and a.z = 5 join c on a.x + b.x = c.x");
    // A star marks the side whose rows are all kept, "-" a simple link and "~" any other. The
    // sides follow the join and not the comparison: b.y = a.x gives "a*-b". The condition a.z = 5
    // names only a, yet it links a and b because it stands in their ON.
    const auto describe = [&](int index) {
        const TvqLink& link = LinkAt(index);
        return link.LeftDatasource()->Caption() + (link.AllFromLeft() ? "*" : "") + (link.IsSimple() ? "-" : "~") +
               link.RightDatasource()->Caption();
    };
    EXPECT_THAT((QStringList{describe(0), describe(1), describe(2)}), ElementsAre("a*-b", "a*~b", "b~c"));
    EXPECT_EQ(Select().FindLink(Source("a"), *Name("X"), *Name("y"), Source("b")), &LinkAt(0));

    // Links 0 and 1 come from the same ON, so they share the join's type. All rows from the left
    // were kept already; adding the right makes it a full join for both.
    LinkAt(0).SetAllFromRight(true);
    EXPECT_TRUE(LinkAt(1).AllFromRight());
    EXPECT_EQ(From(), "a Full Join b On b.y = a.x And a.z = 5 Inner Join c On a.x + b.x = c.x");
}

TEST_F(Model, LinksOrderTheJoinsAndTurnAround) {
    AddTables("c a b z");
    Link("a.x", "b.x").SetAllFromLeft(true);
    EXPECT_EQ(From(), "c, a Left Join b On a.x = b.x, z");
    // The joined pair moves to c, which is listed first. Only b has a condition with c, so b must
    // come next, and "a Left Join b" has to be written as "b Right Join a". Taking the link away
    // later frees c but doesn't turn the join back.
    Link("b.y", "c.y");
    EXPECT_EQ(From(), "c Inner Join b On b.y = c.y Right Join a On a.x = b.x, z");
    LinkAt(1).Remove();
    EXPECT_EQ(From(), "c, b Right Join a On a.x = b.x, z");
}

TEST_F(Model, AJoinThatCannotBeTurnedAroundStaysAsItIs) {
    Builder.SetSQL("select * from z, a cross join b left join c on a.x = c.x and b.y = c.y");
    // The left join needs both a and b before it, so c can't be moved in front to meet z. Here z
    // gives up its first place and joins at the end instead.
    Link("z.x", "c.x");
    EXPECT_EQ(From(), "a Cross Join b Left Join c On a.x = c.x And b.y = c.y Inner Join z On z.x = c.x");
    // A condition between the two sides of a cross join turns it into an inner join where it
    // stands.
    Link("a.k", "b.k");
    EXPECT_THAT(From(), HasText("a Inner Join b On a.k = b.k Left Join c"));

    Builder.SetSQL("select * from z, t, table(t.items) i");
    // The table expression reads t.items, so t must stay ahead of i. As z links only to i, t is
    // tied in between them by a cross join.
    Link("z.x", "i.x");
    EXPECT_EQ(From(), "z Cross Join t Inner Join Table(t.items) i On z.x = i.x");
}

TEST_F(Model, BracketsGoWithTheirJoin) {
    const QString sql = "select * from a left join (b join c on b.x = c.x) on a.x = c.x";
    Builder.SetSQL(sql);
    // Link 0 is the one inside the brackets. Without it b has no join and gets a place of its own,
    // while c alone remains on the right of the left join, which no longer needs brackets.
    LinkAt(0).Remove();
    EXPECT_EQ(From(), "a Left Join c On a.x = c.x, b");
    Builder.SetSQL(sql);
    Source("b").Remove();
    EXPECT_EQ(From(), "a Left Join c On a.x = c.x");
    Builder.SetSQL(sql);
    // With a gone the outer join has no left side, so just the inner join from the brackets is
    // left.
    Source("a").Remove();
    EXPECT_EQ(From(), "b Inner Join c On b.x = c.x");
}

TEST_F(Model, WithoutReorderingALinkStillMakesAJoin) {
    Builder.SetCanReorderDatasources(false);
    AddTables("a b c d");
    // The listed order is fixed, so b, which stands between a and c, is drawn in by a cross join.
    // Removing the link dissolves that as well, and all four tables are parted by commas again.
    Link("c.x", "a.x");
    EXPECT_EQ(From(), "a Cross Join b Inner Join c On c.x = a.x, d");
    LinkAt(0).Remove();
    EXPECT_EQ(From(), "a, b, c, d");
}

TEST_F(Model, OracleMarksTheOtherSideOfAnOuterJoinInWhere) {
    Builder.SetSQL("select * from a, b where a.x = b.y");
    // The mark (+) goes to the side that may have no match: keeping all rows from a puts it on
    // b.y.
    ASSERT_TRUE(Click(LinkAt(0).FillPopupMenu(nullptr), "Select all rows from a"));
    EXPECT_EQ(From(), "a, b Where a.x = b.y(+)");
    // A new link between the same two sources takes over their outer join, so b.k gets its mark
    // without being asked to.
    Link("b.k", "a.k");
    EXPECT_EQ(From(), "a, b Where a.x = b.y(+) And b.k(+) = a.k");

    Builder.SetSQL("select * from a, b where a.z = 1 and a.x(+) = b.y");
    EXPECT_TRUE(LinkAt(0).AllFromRight());
    // Oracle can't mark both sides of a comparison, so choosing the left replaces the right
    // instead of making a full join.
    LinkAt(0).SetAllFromLeft(true);
    EXPECT_EQ(From(), "a, b Where a.x = b.y(+) And a.z = 1");
}

TEST_F(Model, ADialectWithoutJoinSyntaxGetsItsJoinsInWhere) {
    Builder.SetSQL("select * from a left join b on a.x = b.x and b.z = 5 join (c join d on c.x = d.x) on a.y = c.y");
    // The version changes after loading, so the same model is now written without join syntax.
    // Each condition of the left join needs the mark on b, even b.z(+) = 5; without it, the rows
    // of a that have no match would be dropped.
    dynamic_cast<TvqOracleSyntaxProvider&>(*Dialect).SetServerVersion(TvqQBServerVersionOracle::svOracle8);
    EXPECT_EQ(From(), "a, b, c, d Where a.x = b.x(+) And b.z(+) = 5 And a.y = c.y And c.x = d.x");
}

TEST(OtherServers, GetStarOperatorsNestedJoinsAndTheirLimits) {
    TModelBench bench(std::make_unique<TOtherServer>());
    bench.Builder.SetSQL("select * from a, b where b.y = a.x and a.k < b.k");
    EXPECT_FALSE(bench.LinkAt(1).CanBeOuter());
    // The star stands next to the source whose rows are all kept. That is a, the link's left side,
    // although b.y = a.x names it on the right. The comparison with < can't be outer, so the same
    // call on link 1 leaves the text as it was.
    bench.LinkAt(0).SetAllFromLeft(true);
    bench.LinkAt(1).SetAllFromLeft(true);
    EXPECT_EQ(bench.SQL(), "Select * From a, b Where b.y =* a.x And a.k < b.k");

    bench.Builder.SetSQL("select * from a, b, c, d");
    bench.Link("a.x", "b.x");
    bench.Link("c.x", "d.x");
    // This link ties two finished joins together. The pair of c and d is taken apart so that the
    // brackets nest to the left, with one more source added at each level.
    bench.Link("b.x", "c.x");
    EXPECT_EQ(bench.SQL(),
              "Select * From ((a Inner Join b On a.x = b.x) Inner Join c On b.x = c.x) Inner Join d On c.x = d.x");

    auto& derived = dynamic_cast<TvqDataSourceQuery&>(*bench.Select().AddDerivedTable());
    EXPECT_EQ(ErrorOf([&] { derived.SubQuery().NewUnionSubQuery(); }),
              "The server doesn't support unions in sub-queries.");
}

// Datasources

TEST_F(Model, RelationsGiveLinksAndCardinalities) {
    TvqMetadataObject& parent = AddTable("parent", "id k1 k2");
    TvqMetadataObject& child = AddTable("child", "parent_id k1 k2");
    const auto relate = [&](const QStringList& keyFields, const QStringList& childFields) {
        TvqMetadataRelation& relation = parent.GetRelations().Add();
        relation.SetChildName(&child.Name());
        for (qsizetype i = 0; i < keyFields.size(); ++i) {
            relation.KeyFields.Add(*Name(keyFields[i]));
            relation.ChildFields.Add(*Name(childFields[i]));
        }
    };
    relate({"id"}, {"parent_id"});
    relate({"k1", "k2"}, {"k1", "k2"});

    // The child is added first and so becomes the left side of the links, while the conditions
    // still name the parent's key first.
    Select().AddMetadataObject(child);
    EXPECT_EQ(Select().CreateLinksFromRelations(*Select().AddMetadataObject(parent)), 5);
    EXPECT_EQ(
        From(),
        "child Inner Join parent On parent.id = child.parent_id And parent.k1 = child.k1 And parent.k2 = child.k2");
    // A key of one column settles the cardinality: many children on the left, one parent on the
    // right. Link 1 is just k1, half of a key of two columns, and its left side gets none.
    EXPECT_EQ(LinkAt(0).LeftCardinality(), TvqCardinality::Many);
    EXPECT_EQ(LinkAt(0).RightCardinality(), TvqCardinality::One);
    EXPECT_EQ(LinkAt(1).LeftCardinality(), TvqCardinality::None);
}

TEST_F(Model, AliasesAreUniqueAndReachEveryUse) {
    AddTables("t t s.t");
    // The alias avoids the short name: s.t is a different table from t, but its columns would be
    // written t.a too, so it becomes t2.
    EXPECT_EQ(From(), "t, t t1, s.t t2");
    EXPECT_EQ(Select().GetDatasources()[2]->Caption(), "t2 (s.t)");

    Builder.SetSQL("select t.a from t where exists (select 1 from u where u.a = t.a) order by t.b");
    // An alias with a blank has to be quoted, and it comes out in capitals. It must reach the
    // correlated sub-query as well, where t.a refers to the outer table.
    Source("t").SetAlias("my t");
    EXPECT_EQ(SQL(),
              R"(Select "MY T".a From t "MY T" Where Exists(Select 1 From u Where u.a = "MY T".a) Order By "MY T".b)");
}

TEST_F(Model, ANewNameInASubQueryLeavesTheOuterColumnsTheirSource) {
    AddTable("t", "a");
    AddTable("u", "a");
    const QString sql = "select * from t where exists (select * from u where u.a = t.a)";
    // This is a function because every SetSQL makes a new query; it looks up the sub-query of the
    // statement that is loaded at the time.
    const auto inner = [&] { return Builder.Query().ChildSubQueries().at(0)->UnionSubQueries().at(0); };
    // An inner source hides an outer one of the same name, so a new name must not capture t.a. A
    // second t inside becomes t1, and the outer t can't be called u but gets u1. An outer table u
    // added next to t is harmless, since nothing inside refers to it, and keeps its name.
    const struct {
        std::function<void()> Edit;
        const char* After;
    } kCases[] = {
        {[&] { inner()->AddObjectByName("t"); }, "Select * From t Where Exists(Select * From u, t t1 Where u.a = t.a)"},
        {[&] { inner()->GetDatasources()[0]->SetAlias("t"); },
         "Select * From t Where Exists(Select * From u t1 Where t1.a = t.a)"},
        {[&] { Source("t").SetAlias("u"); }, "Select * From t u1 Where Exists(Select * From u Where u.a = u1.a)"},
        {[&] { Select().AddObjectByName("u"); }, "Select * From t, u Where Exists(Select * From u Where u.a = t.a)"},
        {[&] { Source("t").SetAlias("x"); }, "Select * From t x Where Exists(Select * From u Where u.a = x.a)"},
    };
    for (const auto& each : kCases) {
        Builder.SetSQL(sql);
        each.Edit();
        EXPECT_EQ(SQL(), each.After);
    }
    // This goes on from the last case, where the alias is x. Clearing the alias brings back the
    // table's own name, in the sub-query too.
    Source("x").SetAlias("");
    EXPECT_EQ(SQL(), "Select * From t Where Exists(Select * From u Where u.a = t.a)");
}

TEST_F(Model, RemovingADatasourceTakesWhatNeedsIt) {
    Builder.SetSQL(
        "select a.x, b.x from a join b on a.k = b.k where a.x > 1 and a.y > b.y + b.z and exists (select 1 from c "
        "where c.x = b.x and c.y = 2) order by b.x");
    // The handler can veto a removal: for a it returns false, so Remove reports false and the
    // query stays whole. Removing b then takes its output, the join, the sort and each condition
    // that mentions it, even the one in the sub-query; c.y = 2 doesn't and stays.
    Builder.OnBeforeDeleteDatasource = [](TvqDatasource& datasource) { return datasource.Caption() != "a"; };
    EXPECT_FALSE(Source("a").Remove());
    EXPECT_TRUE(Source("b").Remove());
    EXPECT_EQ(SQL(), "Select a.x From a Where a.x > 1 And Exists(Select 1 From c Where c.y = 2)");
}

TEST_F(Model, CheckedFieldsFollowTheRows) {
    AddTable("t", "a b id").GetFields().GetField(2).PrimaryKey = true;
    Builder.TableChecksCountInCaption = true;
    Builder.SetSQL("select t.* from t where b > 1");
    TvqDatasource& table = Source("t");
    EXPECT_EQ(table.Caption(), "(*)t");
    // The criterion on b already has a row, so that row is switched to output where it stands.
    // Rows for the other fields are added behind it, the primary key id before a.
    table.CheckAll();
    EXPECT_EQ(SQL(), "Select t.*, t.b, t.id, t.a From t Where t.b > 1");
    EXPECT_EQ(table.Caption(), "(*3)t");
    // The row of b outlives this, because it holds the criterion. With t.* and the empty row at
    // the end that makes three.
    table.UncheckAll();
    EXPECT_EQ(SQL(), "Select t.* From t Where t.b > 1");
    EXPECT_EQ(Select().SelectList().GetItemCount(), 3);
}

TEST_F(Model, ADerivedTableOffersItsQuerysOutput) {
    AddTable("t", "a b");
    auto& derived = dynamic_cast<TvqDataSourceQuery&>(*Select().AddDerivedTable());
    TvqUnionSubQuery& inner = *derived.SubQuery().ActiveUnionSubQuery();
    inner.AddObjectByName("t");
    // While the inner query has no output row, the derived table offers all fields of t. Once
    // "total" is output, that is its only field, and CheckAll selects nothing else.
    EXPECT_EQ(derived.GetFieldsList().GetCount(), 2);
    TvqSelectItem& row = inner.SelectList().AddItem();
    row.SetExpressionText("a + b as total");
    row.SetOutput(true);
    derived.CheckAll();
    EXPECT_EQ(SQL(), "Select Query.total From (Select t.a + t.b As total From t) Query");
    EXPECT_EQ(derived.SubQuery().GetTabCaption(), "Query");
}

TEST_F(Model, WindowsFindAFreePlaceOnAnyGrid) {
    for (const int grid : {0, 2, 100}) {
        Builder.SetGridSize(grid);
        AddTables("a b c d e");
        QList<QPoint> corners;
        for (TvqDatasource* const datasource : Select().GetDatasources()) {
            // The size must be set before the search, and the found place after it, so that the
            // next search sees this window as taken.
            datasource->SetBounds({0, 0, 160, 50});
            corners << Select().FindFreePosition(*datasource);
            datasource->SetBounds({corners.back(), QSize(160, 50)});
        }
        // A window at 10 with a height of 50 ends at 60. The second line starts at 80, or with the
        // grid of 100 one whole step below the first, at 110.
        const int y = grid == 100 ? 110 : 80;
        EXPECT_EQ(corners, (QList<QPoint>{{10, 10}, {230, 10}, {450, 10}, {10, y}, {230, y}})) << grid;
    }
}

// The grid

TEST_F(Model, CriteriaOfAColumnAreJoinedByAndAndColumnsByOr) {
    AddTables("t");
    const auto add = [&](const QString& expression, int column, const QString& criterion) {
        TvqSelectItem& row = Select().SelectList().AddItem();
        row.SetExpressionText(expression);
        row.SetCriterionText(column, criterion);
    };
    // Column 0 is still empty here and must not leave an Or behind. Once a and b fill it, it is
    // written first, although their rows come after the row of c.
    add("c", 1, "= 'x'");
    EXPECT_EQ(Tail("Where"), "Where c = 'x'");
    add("a", 0, "> 5");
    add("b", 0, "< 10");
    EXPECT_EQ(Builder.GetSQL().section("From t ", 1).trimmed(), "Where a > 5 And b < 10 Or c = 'x'");
}

TEST_F(Model, ACriterionCellTakesConditionsAndPlainValues) {
    AddTable("t", "n s").GetFields().GetField(1).FieldType = TFieldType::ftString;
    AddTable("u", "other");
    // What is typed may be a whole condition, the tail of one, or a bare value. A known column
    // name wins over text: "other" is a field of u and gives t.n = u.other, while "word" is no
    // column and becomes 'word'. The field's type matters too, as 12 is quoted for s but not for
    // n. A quote inside the text is doubled, and a percent sign selects Like.
    const struct {
        int Row;
        const char* Typed;
        const char* Condition;
    } kCases[] = {
        {0, "12", "t.n = 12"},
        {1, "12", "t.s = '12'"},
        {1, "abc%", "t.s Like 'abc%'"},
        {1, "it's", "t.s = 'it''s'"},
        {1, "like a b%", "t.s Like 'a b%'"},
        {1, ">= two words", "t.s >= 'two words'"},
        {1, "word", "t.s = 'word'"},
        {0, "null", "t.n Is Null"},
        {0, "<> Null", "t.n Is Not Null"},
        {0, "other", "t.n = u.other"},
        {0, "u.other", "t.n = u.other"},
        {0, "n > 5", "t.n > 5"},
        {0, "other > 5", "u.other > 5"},
        {0, "< 1 or between 2 and 3", "t.n < 1 Or t.n Between 2 And 3"},
        {0, "in (select other from u where other > n)", "t.n In (Select u.other From u Where u.other > t.n)"},
        {0, "> all (select other from u)", "t.n > All(Select u.other From u)"},
    };
    for (const auto& each : kCases) {
        Builder.SetSQL("select n, s from t, u");
        Row(each.Row).SetCriterionText(0, each.Typed);
        EXPECT_EQ(Tail("Where").sliced(6), each.Condition) << each.Typed;
    }
    // The last case leaves a sub-query in the cell, which must be the query's only child.
    // Overwriting the cell has to drop that child as well. A condition typed as "n > 5" is then
    // shown without the row's own expression.
    EXPECT_EQ(CollectSubQueriesOf(Row(0).GetCriterion(0)), Builder.Query().ChildSubQueries());
    Row(0).SetCriterionText(0, "n > 5");
    EXPECT_EQ(Row(0).GetCriterionText(0), "> 5");
    EXPECT_TRUE(Builder.Query().ChildSubQueries().empty());
}

TEST_F(Model, AQueryIsSpreadOverTheRows) {
    AddTable("t", "a b c");
    Builder.SetSQL(
        "select a, sum(distinct b) total, Count(*) from t where a > 1 or c is null group by a having sum(distinct b) < "
        "9 order by sum(distinct b) desc nulls last, a, c");
    // The aggregate occurs in the select list, in HAVING and in the sort, yet it makes one row.
    // The condition a > 1 needs a second row for a, of type Where, because on the grouped row it
    // would mean HAVING. The two sides of the Or take criterion columns 0 and 1, and an empty row
    // comes last.
    QStringList rows;
    for (int i = 0; i < Select().SelectList().GetItemCount(); ++i) {
        const TvqSelectItem& row = Row(i);
        rows << QStringList{row.GetExpressionText(), row.GetGroupingTypeText(), row.GetAliasText(),
                            row.GetSortTypeText(),   row.GetSortOrderText(),    row.GetCriterionText(0),
                            row.GetCriterionText(1)}
                    .join('|');
    }
    EXPECT_THAT(rows, ElementsAre("t.a|Group By||Ascending|2||", "t.b|Sum Distinct|total|Descending Nulls Last|1|< 9|",
                                  "*|Count|||||", "t.a|Where||||> 1|", "t.c|Where||Ascending|3||Is Null", "||||||"));
}

TEST_F(Model, ARowThatOnlySortsTakesACriterion) {
    Builder.SetSQL("select a from t order by b");
    // Row 1 exists only for the sort on b. The criterion adds a WHERE but must not put b into the
    // select list.
    Row(1).SetCriterionText(0, "> 1");
    EXPECT_EQ(SQL(), "Select a From t Where b > 1 Order By b");
}

TEST_F(Model, CellsGroupAggregateSortAndMove) {
    Builder.SetSQL("select a, b, c from t");
    Row(2).SetAggregateByText("sum distinct");
    // Grouping one row groups the plain column b too, since it can't stand beside an aggregate
    // otherwise. When b is ungrouped again, it leaves the output for the same reason.
    Row(0).SetGrouping(true);
    EXPECT_EQ(SQL(), "Select a, b, Sum(Distinct c) From t Group By a, b");
    Row(1).SetGrouping(false);
    Row(2).SetCriterionText(0, "> 1");
    Row(0).SetSortTypeText("d");
    // A place below the first counts as the first, so the sum is sorted ahead of a, which was
    // there before it.
    Row(2).SetSortOrderText("-3");
    Row(2).SetAlias("my sum");
    ASSERT_TRUE(Click(Row(2).FillPopupMenu(nullptr), "Move Up"));
    Row(1).MoveUp();
    EXPECT_EQ(
        SQL(),
        R"(Select Sum(Distinct c) As "my sum", a From t Group By a Having Sum(Distinct c) > 1 Order By Sum(Distinct c), a Desc)");

    // A star can only be counted, so the row loses its Sum, and the alias, criterion and sort go
    // with it.
    Row(0).SetExpressionText("*");
    EXPECT_THAT(Row(0).GetAggregatePickList(), ElementsAre("", "Count"));
    // Text that is no expression becomes a literal with its quote doubled. The row keeps its
    // grouping and its descending sort.
    Row(1).SetExpressionText("what's this");
    EXPECT_EQ(SQL(), "Select *, 'what''s this' From t Group By 'what''s this' Order By 'what''s this' Desc");
}

TEST_F(Model, GroupingARowKeepsTheAlternativesOfWhereTogether) {
    AddTable("t", "a b");
    AddTable("u", "a");
    // WHERE and HAVING must both hold, so a condition on the grouped column may move to HAVING
    // only where it is joined by And. In "a > 1 or b = 2" such a move would turn the Or into an
    // And, so both sides stay in WHERE.
    const struct {
        const char* Before;
        const char* After;
    } kCases[] = {
        {"select a from t where a > 1 and b = 2", "Select t.a From t Where t.b = 2 Group By t.a Having t.a > 1"},
        {"select a from t where a > 1 or b = 2", "Select t.a From t Where t.a > 1 Or t.b = 2 Group By t.a"},
        {"select a, b from t where a > 1 or b = 2",
         "Select t.a, t.b From t Where t.a > 1 Or t.b = 2 Group By t.a, t.b"},
        {"select a from t where a in (select a from u) or b = 2",
         "Select t.a From t Where t.a In (Select a From u) Or t.b = 2 Group By t.a"},
    };
    for (const auto& each : kCases) {
        Builder.SetSQL(each.Before);
        Row(0).SetGrouping(true);
        EXPECT_EQ(SQL(), each.After) << each.Before;
    }
    // The sub-query moves along with its condition; a copy left behind would make this two.
    EXPECT_EQ(Builder.Query().ChildSubQueries().size(), 1);
    EXPECT_EQ(Row(1).GetGroupingTypeText(), "Where");
}

TEST_F(Model, ASortByPlaceFollowsItsRow) {
    Builder.SetSQL("select a, b, c from t order by 3 desc, 1");
    // The two moves turn a, b, c into a, c, b and then c, a, b. The numbers must follow: 3 becomes
    // 1, and 1 becomes 2.
    Row(2).MoveUp();
    Row(0).MoveDown();
    EXPECT_EQ(SQL(), "Select c, a, b From t Order By 1 Desc, 2");
    // A row without output has no place in the result, so c is now sorted by its expression, and a
    // moves up to place 1.
    Row(0).SetOutput(false);
    EXPECT_EQ(SQL(), "Select a, b From t Order By c Desc, 1");
    // These numbers must come back untouched: one sits beside a constant 2 in the select list, one
    // lies beyond the list, and one follows a star of unknown width.
    for (const char* sql :
         {"Select 2, b From t Order By 2", "Select a From t Order By 2", "Select *, a From t Order By 2"})
        EXPECT_EQ(Echo(sql), sql);
}

// Unions

TEST_F(Model, SetOperatorsStayInTheirPlaces) {
    // A part that becomes the first has no operator, so its own passes to the one that it
    // displaces: moving C to the front of "A minus B intersect C" gives "C Intersect A Minus B".
    // MoveBefore puts its argument in front of the object it is called on. A step across a bracket
    // leads into or out of it, and brackets left empty disappear. A copy repeats the operator of
    // its SELECT, or gets Union when it is made from the first.
    const struct {
        const char* Before;
        std::function<void()> Edit;
        const char* After;
    } cases[] = {
        {"A minus B", [&] { Click(Select(1).FillPopupMenu(nullptr), "Enclose In Brackets"); }, "A Minus (B)"},
        {"A minus (B union all C)", [&] { Brackets(1).RemoveBrackets(); }, "A Minus B Union All C"},
        {"A minus B", [&] { Select(0).MoveRight(); }, "B Minus A"},
        {"A minus B", [&] { Select(1).MoveLeft(); }, "B Minus A"},
        {"A union B minus C", [&] { Select(2).MoveLeft(); }, "A Minus C Union B"},
        {"A minus (B union C)", [&] { Select(1).MoveRight(); }, "A Minus (C Union B)"},
        {"A minus (B union C)", [&] { Select(0).MoveRight(); }, "(A Minus B Union C)"},
        {"A minus (B union C)", [&] { Brackets(1).MoveBefore(Select(1)); }, "A Minus B Union (C)"},
        {"A minus (B) intersect C", [&] { Select(1).MoveRight(); }, "A Minus B Intersect C"},
        {"A minus (B union C)", [&] { Select(1).Remove(); }, "A Minus (C)"},
        {"A minus B intersect C", [&] { Select(0).MoveBefore(Select(2)); }, "C Intersect A Minus B"},
        {"A minus B", [&] { Select(0).Copy(); }, "A Minus B Union A"},
        {"A minus B", [&] { Select(1).Copy(); }, "A Minus B Minus B"},
        {"A minus (B)", [&] { Brackets(1).SetOperatorText("union all"); }, "A UNION All (B)"},
    };
    for (const auto& each : cases) {
        // Loading comes first, since each edit looks up its SELECT or brackets by index in the new
        // statement.
        LoadUnion(each.Before);
        each.Edit();
        EXPECT_EQ(Union(), each.After) << each.Before;
    }
}

TEST_F(Model, TheOrderOfAUnionNamesResultColumns) {
    AddTable("t", "a b");
    Builder.SetSQL("select a, b as k from t order by b desc, a");
    // The sort now applies to the whole union, which knows only the names of its result: t.b has
    // to be written as k, and t.a as a.
    Select().New().AddObjectByName("u");
    EXPECT_EQ(SQL(), "Select t.a, t.b As k From t Union Select * From u Order By k Desc, a");
    Builder.SetSQL("select a, b as k from t union select * from u order by k");
    EXPECT_EQ(Row(1).GetSortOrderText(), "1");
}

TEST_F(Model, TheOrderOfAUnionOutlastsItsFirstSelect) {
    AddTable("t", "a b");
    AddTable("u", "c d");
    // The sort is kept by place when another SELECT comes first. In the first case b and a are
    // places 2 and 1, which the second SELECT calls k and c. The expression d + 1 has no name, so
    // its number is written. Behind a star the places are unknown, and the name b stays as it is.
    const struct {
        const char* Before;
        const char* Moved;
        const char* Removed;
    } kCases[] = {
        {"select a, b from t union select c, d k from u order by b desc, a", "k Desc, c", "u.d Desc, u.c"},
        {"select 2, b from t union select c, d from u order by 2", "2", "2"},
        {"select a, b from t union select c, d + 1 from u order by b", "2", "2"},
        {"select * from t union select * from u order by b", "b", "b"},
    };
    for (const auto& each : kCases) {
        Builder.SetSQL(each.Before);
        Select(1).MoveLeft();
        EXPECT_EQ(SQL().section("Order By ", 1), each.Moved) << each.Before;
        // The first SELECT goes back to the front and is then removed. What remains is no union,
        // so its sort can use its own columns, such as u.d.
        Select(1).MoveLeft();
        Select(0).Remove();
        EXPECT_EQ(SQL().section("Order By ", 1), each.Removed) << each.Before;
    }
}

TEST(OtherServers, KeepTheOrderOfOneSelectApartFromTheUnions) {
    TModelBench bench("mysql");
    // The sort in the brackets picks the row that Limit keeps, and so belongs to that SELECT
    // alone. The one added at the end sorts the whole union; merging the two would change the
    // result.
    const QString first = "(Select a From t Order By b Limit 1) union Select a From u";
    EXPECT_EQ(bench.Echo(first), first);
    EXPECT_EQ(bench.Echo(first + " Order By a Desc"), first + " Order By a Desc");
}

TEST_F(Model, ACopyHasItsOwnSourcesAtTheSamePlaces) {
    Builder.SetSQL("select x.a from t x, t y where x.a = y.a");
    Source("y").SetBounds({300, 40, 160, 90});
    TvqUnionSubQuery& copy = Select().Copy();
    // Copying also makes the copy the active SELECT; after its removal the first one has to be
    // active again, and not a SELECT that is gone.
    EXPECT_EQ(&Builder.ActiveUnionSubQuery(), &copy);
    EXPECT_EQ(copy.GetDatasources()[1]->GetBounds(), QRect(300, 40, 160, 90));
    // The copy's conditions must refer to its own datasources: the new alias z appears in the
    // second SELECT, while x stays in the first.
    copy.GetDatasources()[0]->SetAlias("z");
    EXPECT_EQ(SQL(), "Select x.a From t x, t y Where x.a = y.a Union Select z.a From t z, t y Where z.a = y.a");
    copy.Remove();
    EXPECT_EQ(&Builder.ActiveUnionSubQuery(), &Select());
}

}  // namespace

// The select list of a MODEL query names the model's columns; WHERE comes before the model and names the table's.
TEST_F(Model, ATypedCellOfAModelQueryKeepsTheModelsColumns) {
    AddTable("t", "a b");
    Builder.SetSQL("Select a, b From t Model Dimension By (a) Measures (b) Rules (b[1] = b + 1)");
    Row(1).SetExpressionText("b + 1");
    Row(0).SetExpressionText("b");
    // The typed a is resolved against the table and becomes t.a, as the criterion goes to WHERE.
    // The row's own b is left as the select list has it.
    Row(0).SetCriterionText(0, "> a");
    EXPECT_EQ(SQL(), "Select b, b + 1 From t Where b > t.a Model Dimension By (a) Measures (b) Rules (b[1] = b + 1)");
}
