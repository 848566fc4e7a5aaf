#include <list>

#include <QCoreApplication>

#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/component/ExpressionBuilderParams.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/SQLBuilderPlainText.h"
#include "querybuilder/component/Statistics.h"
#include "tests/querybuilder/component/model/ModelBench.h"

namespace {

using testing::ElementsAre;

// Stands for a control of any kind.
template <typename Interface>
struct TControl : Interface {
    void OwnerChanged() override {}
    void ShowControl(bool visible) override { Visible = visible; }

    // Starts false, so a test that finds it true knows that ShowControl(true) was called.
    bool Visible = false;
};

// Keeps counts instead of the field lists it is given, so a stub never refers to model objects
// after the call has returned.
struct TWindow : TControl<IvqDatasourceControl> {
    void LoadFields(const TvqMetadataFieldsList& fields) override { FieldCount = fields.GetCount(); }
    void SetCheckedFields(const std::vector<const TvqMetadataField*>& fields) override { CheckedCount = fields.size(); }
    void SetCaption(const QString& text) override { Caption = text; }
    QRect GetFieldRect(const TSQLQualifiedName*) const override { return {}; }
    void FitHeight() override {}
    QRect GetBounds() const override { return Bounds; }
    void SetBounds(const QRect& bounds) override { Bounds = bounds; }

    int FieldCount = 0;
    size_t CheckedCount = 0;
    QString Caption;
    QRect Bounds;
};

struct TLine : TControl<IvqLinkControl> {
    void RecalculateLink() override {}
};

struct TGrid : TControl<IvqSelectListControl> {
    int GetCurrentRow() const override { return Row; }
    void SetCurrentRow(int index) override { Row = index; }
    void UpdateGrid() override {}

    int Row = 0;
};

struct TPage : TControl<IvqUnionSubQueryControl> {
    int GetWorkAreaWidth() const override { return 600; }
};

struct TButton : TControl<IvqUnionButtonControl> {
    void Press() override {}
};

struct TOperator : TControl<IvqUnionOperatorControl> {
    // Folds the flag into the text, so one comparison covers both: "Union" with all set is stored
    // as "Union all".
    void SetOperator(const QString& text, bool all) override { Text = text + (all ? " all" : ""); }

    QString Text;
};

struct TTab : TControl<IvqSubQueryControl> {
    void Activate() override {}
    void SetCaption(const QString& text) override { Caption = text; }
    void RealignUnionControls() override {}

    QString Caption;
};

// Each control sits behind its own unique_ptr, so a reference handed to the builder stays valid
// while the list grows, until ReleaseControl erases that entry.
struct THost : IvqHost {
    template <typename T>
    T& Make() {
        // The cast down is sound because the element was made as a T in this same expression.
        return static_cast<T&>(*Controls.emplace_back(std::make_unique<T>()));
    }

    IvqSubQueryControl& CreateSubQueryTab(TvqSubQuery&) override { return Make<TTab>(); }
    IvqUnionSubQueryControl& CreateUnionSubQueryPage(TvqUnionSubQuery&) override { return Make<TPage>(); }
    IvqUnionButtonControl& CreateUnionButton(TvqUnionSubQuery&) override { return Make<TButton>(); }
    IvqUnionOperatorControl& CreateUnionOperator(TvqQueryBase&) override { return Make<TOperator>(); }
    // A bracket is a plain TControl<IvqControl>, which is none of the types that the tests count
    // with All.
    IvqControl& CreateBracket(TvqUnionGroup&, bool) override { return Make<TControl<IvqControl>>(); }
    IvqDatasourceControl& CreateDatasourceWindow(TvqDatasource&) override { return Make<TWindow>(); }
    IvqLinkControl& CreateLinkControl(TvqLink&) override { return Make<TLine>(); }
    IvqSelectListControl& CreateSelectListGrid(TvqSelectList&) override { return Make<TGrid>(); }
    void ReleaseControl(IvqControl& control) override {
        // Exactly one entry must go: 0 would mean a control that was released twice or never made
        // here.
        EXPECT_EQ(Controls.remove_if([&](const auto& each) { return each.get() == &control; }), 1u);
    }

    void UpdateView() override {}
    void RefreshStructureTree() override {}
    void RefreshMetadataTree() override {}
    void SelectNodeOf(TvqQueryBuilderControlOwner&) override {}
    int GetClientWidth() const override { return 800; }
    bool HasPropertiesForm(const TvqQueryBuilderControlOwner&) const override { return false; }
    bool ExecutePropertiesForm(TvqQueryBuilderControlOwner&) override { return false; }
    void ShowAddObjectForm() override {}
    // Answers at once with fixed arguments, so that adding the procedure p gives the call p(10,
    // 'A') in the SQL.
    std::optional<QString> AskProcedureCall(const QString& name) override { return name + "(10, 'A')"; }

    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (const auto& control : Controls) {
            // The dynamic type decides, so the result holds just the controls made as T or as a
            // type derived from it, in order of creation.
            if (auto* const each = dynamic_cast<T*>(control.get()))
                found.push_back(each);
        }
        return found;
    }

    std::list<std::unique_ptr<IvqControl>> Controls;
};

class QueryBuilder : public testing::Test, public TModelBench {
protected:
    QueryBuilder() {
        Builder.OnSQLUpdated = [this] { log_ << "updated"; };
        Builder.OnSleep = [this] { log_ << "sleep"; };
        Builder.OnWake = [this] { log_ << "wake"; };
    }
    // The host must be detached here: host_ is a member and is destroyed before the TModelBench
    // base that holds Builder, which would otherwise release its controls into a dead host.
    ~QueryBuilder() override { Builder.SetHost(nullptr); }

    // Joins the entries with spaces, so two notifications would read "updated updated" and differ
    // from a single one. The exchange leaves the log empty for the next step.
    QString TakeLog() { return std::exchange(log_, {}).join(' '); }

    QStringList log_;
    THost host_;
};

TEST_F(QueryBuilder, ABurstOfEditsIsAnnouncedOnceAndTheSameTextNotAtAll) {
    EXPECT_EQ(SQL(), "");
    // Three edits, two objects and a link, run inside one Update call and must end in a single
    // "updated".
    Builder.Update([&] {
        Select().AddObjectByName("a");
        Select().AddObjectByName("b");
        Link("a.x", "b.x");
    });
    EXPECT_EQ(TakeLog(), "updated");
    // This spells the query already held, in another letter case and without spaces around the
    // equals sign. The builder writes the same SQL for it, so the log has to stay empty.
    EXPECT_EQ(Echo("select * from a inner join b on a.x=b.x"), "Select * From a Inner Join b On a.x = b.x");
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(Echo("  "), "");
    EXPECT_EQ(ErrorOf([] { TvqQueryBuilder().SetSQL("select 1"); }), "Syntax provider is not specified");
}

TEST(QueryBuilderText, OfASelectWithoutSourcesKeepsWhatElseWasWritten) {
    TModelBench bench("mssql");
    // A lone star without sources counts as an empty query, whatever the spacing. The loop below
    // shows that INTO, TOP, DISTINCT or WHERE is enough to keep the text.
    for (const char* empty : {"", "select *", "select  *"})
        EXPECT_EQ(bench.Echo(empty), "") << empty;
    for (const char* kept : {"Select * Into x", "Select Top 5 *", "Select Distinct *", "Select * Where 1 = 0"})
        EXPECT_EQ(bench.Echo(kept), kept);
}

TEST_F(QueryBuilder, ATextThatFailsChangesNothing) {
    const QString unreadable = "select * frm t t t";
    Builder.ParsingErrorOnUnknownObjects = true;
    AddTable("t", "a");
    // One start is a SELECT held as a model, the other a statement kept as text, so a failure has
    // to leave both kinds of state untouched.
    for (const char* kept : {"Select t.a From t", "delete from t"}) {
        Builder.SetSQL(kept);
        TakeLog();
        EXPECT_THAT(ErrorOf([&] { Builder.SetSQL(unreadable); }), HasText("Invalid SELECT statement."));
        // This text parses, and the failure comes from name lookup. The name w is defined by the
        // WITH clause and t by AddTable, which leaves nosuch as the unknown one.
        EXPECT_THAT(ErrorOf([&] { Builder.SetSQL("with w as (select a from t) select * from w, nosuch"); }),
                    HasText(R"(Unknown object name: "nosuch")"));
        // Throws when the fields of the source with the alias "late" are collected, so the error
        // strikes while the sources of the new query are being loaded, inside a derived table.
        Builder.OnCustomizeDatasourceFieldsList = [](TvqDatasource& datasource, TvqMetadataFieldsList&) {
            if (datasource.GetAlias() == "late")
                throw Exception("Failed while loading");
        };
        EXPECT_EQ(ErrorOf([&] { Builder.SetSQL("select * from t, (select a from t late) d"); }),
                  "Failed while loading");
        EXPECT_EQ(SQL(), kept);
        EXPECT_EQ(TakeLog(), "");
    }
    // With a handler set, SetSQL reports the error through it and does not throw. The log then
    // holds the rejected text and the token where reading stopped, "frm".
    Builder.OnSQLError = [&](const QString& sql, const EvqSQLError& error) { log_ << sql << error.TokenText; };
    Builder.SetSQL(unreadable);
    EXPECT_EQ(TakeLog(), unreadable + " frm");
    // The last text accepted in the loop was the DELETE, so the builder is still asleep after the
    // failed SELECT.
    EXPECT_TRUE(Builder.Sleeping());
}

TEST_F(QueryBuilder, SleepsOnAnythingButASelect) {
    // Brackets around the query do not matter, and neither does the word update inside a string
    // literal.
    for (const char* text : {"((select 1 from t))", "with w as (select 'update' from t) select * from w"})
        EXPECT_TRUE(Builder.IsSelectStatementText(text)) << text;
    // A leading WITH does not decide either: the statement after it is an INSERT.
    for (const char* text : {"", "((", "with w as (select 1 from t) insert into u select * from w"})
        EXPECT_FALSE(Builder.IsSelectStatementText(text)) << text;

    // The double space shows that a sleeping builder returns the text as given. Changing an option
    // that affects how SQL is written must not reformat it.
    const QString update = "update t  set a = 1";
    Builder.SetSQL(update);
    EXPECT_EQ(TakeLog(), "sleep updated");
    Builder.SetUseAltNames(false);
    EXPECT_EQ(Builder.GetSQL(), update);

    // Refusing to wake must undo the edit. Posted events are delivered before the check, so work
    // that was put off has been done by then.
    Builder.OnWakeQuery = [] { return false; };
    Select().AddObjectByName("t");
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Select().GetDatasources().empty());
    EXPECT_EQ(Builder.GetSQL(), update);

    Builder.OnWakeQuery = nullptr;
    TakeLog();
    Select().AddObjectByName("t");
    EXPECT_EQ(TakeLog(), "wake updated");
    EXPECT_EQ(SQL(), "Select * From t");
}

TEST_F(QueryBuilder, MetadataThatComesLaterGivesTheFields) {
    // The table is unknown at this point, so t.a and d.b are read without a field list. Once t is
    // added and the sources are refreshed, each source must find its one checked field, d by way
    // of the star in its subquery.
    Builder.SetSQL("select t.a, d.b from t, (select * from t) d");
    AddTable("t", "a b");
    Builder.RefreshDatasources();
    EXPECT_EQ(Source("t").CheckedFields().size(), 1u);
    EXPECT_EQ(Source("d").CheckedFields().size(), 1u);
    EXPECT_EQ(Source("t").Kind(), TvqDatasourceKind::Table);
}

TEST_F(QueryBuilder, ControlsComeAndGoWithTheirObjects) {
    AddTable("t", "a b");
    Builder.SetSQL(
        "select t.a, t.b from t join u on t.a = u.a where t.b in (select b from t) union all (select 1, 2 from t)");
    Builder.SetHost(&host_);
    const auto counts = [&] {
        return std::vector{host_.All<TTab>().size(), host_.All<TPage>().size(), host_.All<TWindow>().size(),
                           host_.All<TLine>().size()};
    };
    // Two tabs, for the root and the subquery in WHERE; three pages, for the two union parts and
    // that subquery; four windows, for t and u in the first part and t in each of the others; one
    // line for the join.
    EXPECT_THAT(counts(), ElementsAre(2, 3, 4, 1));
    auto& window = dynamic_cast<TWindow&>(*Source("t").Window());
    EXPECT_EQ(window.FieldCount, 2);
    EXPECT_EQ(window.CheckedCount, 2u);
    // A hidden operator counts as no operator. The bracketed second part shows "Union all", while
    // the select inside the brackets stands first there and shows nothing.
    const auto operatorOf = [](const TvqQueryBase& part) {
        const auto& control = dynamic_cast<TOperator&>(*part.OperatorControl());
        return control.Visible ? control.Text : "";
    };
    EXPECT_EQ(operatorOf(Builder.Query().GetPart(1)), "Union all");
    EXPECT_EQ(operatorOf(Select(1)), "");

    Builder.Query().SetActiveUnionSubQuery(Select(1));
    EXPECT_FALSE(dynamic_cast<TPage&>(*Select(0).Page()).Visible);
    EXPECT_TRUE(dynamic_cast<TPage&>(*Select(1).Page()).Visible);
    // Swaps the two rows, so t.b with its IN criterion is now row 0, which the criterion step
    // below relies on.
    Row(0).MoveDown();
    EXPECT_EQ(Select().SelectList().Grid()->GetCurrentRow(), 1);

    Builder.SetActiveSubQuery(*Builder.Query().ChildSubQueries().at(0));
    // Emptying the criterion deletes its subquery, which is the active one, so the root becomes
    // active. That takes away a tab, a page and a window; removing u takes another window and the
    // line.
    Row(0).SetCriterionText(0, "");
    Source("u").Remove();
    EXPECT_TRUE(Builder.ActiveSubQuery().IsRoot());
    EXPECT_THAT(counts(), ElementsAre(1, 2, 2, 0));
    Select().AddProcedure("p", "p_");
    // The derived table brings a window, a tab and a page, the procedure just a window: 1, 2, 2
    // becomes 2, 3, 4.
    Select().AddDerivedTable();
    EXPECT_THAT(SQL(), HasText("From t, p(10, 'A') p_, (Select *) Query"));
    EXPECT_THAT(counts(), ElementsAre(2, 3, 4, 0));

    // Detaching destroys this stub, so the reference must not be used afterwards. The position has
    // to survive in the model and reach the new window made for t.
    window.Bounds = {1, 2, 30, 40};
    Builder.SetHost(nullptr);
    EXPECT_TRUE(host_.Controls.empty());
    Builder.SetHost(&host_);
    EXPECT_EQ(Source("t").Window()->GetBounds(), QRect(1, 2, 30, 40));
    Builder.SetSQL("with w as (select a from t) select * from w");
    EXPECT_THAT(counts(), ElementsAre(2, 2, 2, 0));
}

TEST_F(QueryBuilder, StatisticsAndParametersDescribeTheQuery) {
    TvqMetadataObject& table = AddTable("t", "a b");
    // Field 1 is b; its type is what the parameter compared with x.b must report at the end.
    table.GetFields().GetField(1).FieldType = TFieldType::ftDate;
    Builder.SetSQL("select (x.a) k, x.*, 1 from t x, s.u where :since < x.b and s.u.c = ?");
    const TvqQueryStatistics& statistics = Builder.GetStatistics();

    QStringList texts;
    for (const TvqStatisticsDatabaseObject& object : statistics.UsedDatabaseObjects)
        texts << object.Name->Schema().Text + ":" + object.Name->Name().Text + (object.MetadataObject ? "!" : "");
    // The exclamation mark stands for known metadata: t was added to the bench, s.u was not. Each
    // exchange empties the list for the next group.
    EXPECT_THAT(std::exchange(texts, {}), ElementsAre(":t!", "s:u"));
    for (const TvqStatisticsColumn& column : statistics.UsedColumns)
        texts << column.FullName->GetSQL() + (column.IsOutput ? "!" : "");
    // The alias x is resolved to t. Column b counts as output through x.*, though it is also used
    // in WHERE, while s.u.c is used in WHERE alone.
    EXPECT_THAT(std::exchange(texts, {}), testing::UnorderedElementsAre("t.a!", "t.b!", "s.u.c"));
    for (const TvqStatisticsOutputColumn& column : statistics.OutputColumns)
        texts << column.ExpressionText + "|" + column.AliasText + "|" + column.FieldName +
                     (column.MetadataField ? "!" : "");
    EXPECT_THAT(std::exchange(texts, {}), ElementsAre("(x.a)|k|a!", "x.a||a!", "x.b||b!", "1||"));

    const TvqParametersList& parameters = Builder.GetParameters();
    ASSERT_EQ(parameters.size(), 2u);
    const TvqParameter& since = parameters[0];
    // The condition is written as :since < x.b but described from the column's side, so the
    // operator is turned round to ">".
    EXPECT_EQ(since.SourceName + "." + since.ColumnName + since.CompareOperator + since.Marker + since.ParamName,
              "x.b>:since");
    EXPECT_EQ(since.DataType, TFieldType::ftDate);
}

TEST_F(QueryBuilder, ThePlainTextBuilderFollowsItsQueryBuilder) {
    TvqSQLBuilderPlainText text;
    int updates = 0;
    text.OnSQLUpdated = [&] { ++updates; };
    text.SetQueryBuilder(&Builder);
    EXPECT_EQ(text.GetSQL(), "");
    Builder.SetSQL("select first_column, second_column from t");
    text.RightMargin = 25;
    // On one line the first row would take 35 characters. With a margin of 25 it breaks after the
    // comma, and the second column is indented by two spaces.
    EXPECT_EQ(text.GetSQL(), "Select first_column,\r\n  second_column\r\nFrom t");
    EXPECT_EQ(updates, 3);
    Builder.SetSQL("drop  table t");
    EXPECT_EQ(text.GetSQL(), "drop  table t");
    // The temporary builder is destroyed at the end of this statement, so the next read checks
    // that the text object has let go of it.
    text.SetQueryBuilder(std::make_unique<TvqQueryBuilder>().get());
    EXPECT_EQ(text.GetSQL(), "");
}

TEST_F(QueryBuilder, ExpressionBuilderParamsOutliveTheirRow) {
    Builder.SetSQL("select a, b from t");
    // The 1 selects the criterion column, which is why the text turns up in GetCriterionText(1).
    // Once the row is gone, SetText must throw instead of writing.
    const TvqExpressionBuilderParams params(Row(0), 1, {}, "");
    params.SetText("> 1");
    EXPECT_EQ(Row(0).GetCriterionText(1), "> 1");
    Row(0).Remove();
    EXPECT_EQ(ErrorOf([&] { params.SetText("1"); }), "This TvqExpressionBuilderParams object is not valid.");
}

TEST(QueryBuilderOptions, AreAssignedWithOneNotification) {
    TvqFieldsListOptions source;
    source.NameColumnOptions.DrawOrder = 5;
    source.TypeColumnOptions.Prefix = "(";
    TvqFieldsListOptions target;
    int changes = 0;
    target.OnChange = [&] { ++changes; };
    // Two options differ between source and target, yet the handler must run once for the whole
    // assignment.
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.ColumnsInDrawOrder().back(), &target.NameColumnOptions);
}

}  // namespace
