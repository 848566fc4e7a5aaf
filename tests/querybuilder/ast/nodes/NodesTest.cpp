/*
 * Builds small syntax trees, by parsing or by hand, then copies, rearranges or writes them and
 * checks the resulting text. Tree, Conditions and Builder are aliases of one fixture, so they
 * share its set-up and merely group the tests by name. The first group covers assignment, cloning,
 * proxies and very deep trees, the second the rewriting of conditions, the third the options of
 * the SQL builders. The last two tests need no tree: they drive a builder directly, for its line
 * breaking and its change notifications.
 */
#include <QThread>

#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/text/SQLBuilderPiped.h"
#include "tests/querybuilder/ast/nodes/TreeBench.h"

namespace {

using Tree = TTreeBench;
using Conditions = TTreeBench;
using Builder = TTreeBench;

// Holds a sub-select and hands out a new clone on each request, so the kept one is never given
// away and can be asked for repeatedly. Kept must be set before the proxy is used, as
// CreateStatement dereferences it.
class TKeepingProxy : public TSQLSubSelectStatementProxy {
    AST_NODE(TKeepingProxy, TSQLSubSelectStatementProxy);

    std::unique_ptr<TSQLSubSelectStatement> CreateStatement(TvqBaseSQLContext& context) const override {
        return CloneNode(*Kept, context);
    }

    std::unique_ptr<TSQLSubSelectStatement> Kept;
};

// Code that recurses once per node of a long chain would overflow these 256 KB. The size has to be
// set before the thread starts, and waiting for the end keeps the caller's locals alive while the
// action uses them.
void RunOnSmallStack(const std::function<void()>& action) {
    const std::unique_ptr<QThread> thread(QThread::create(action));
    thread->setStackSize(256 * 1024);
    thread->start();
    thread->wait();
}

QString Lines(const TastNode& node, TSQLBuilder& builder) {
    return GetNodeSQL(node, builder).replace("\r\n", "\n");
}

}  // namespace

TEST_F(Tree, AssignTakesAnyNodeOfTheSameTree) {
    const auto expression = NodeCast<TSQLExpressionOperatorBinary>(Context.ParseExpression("(a * b) + c"));
    auto* const product = BelowBrackets<TSQLExpressionOperatorBinary>(expression->Operand);
    // The source contains the target here, and in the second Assign the target contains the
    // source. Both work only if the copy is complete before old content is dropped. After the
    // second one product has been replaced along with the rest and must not be used.
    product->Assign(*expression);
    EXPECT_EQ(expression->GetSQL(), "((a * b) + c) + c");
    expression->Assign(*BelowBrackets<TSQLExpressionOperatorBinary>(product->Operand));
    EXPECT_EQ(expression->GetSQL(), "a * b");
}

TEST_F(Tree, AssignFromASiblingClassCopiesOnlyWhatTheyShare) {
    const auto between = NodeCast<TSQLExpressionBetween>(Context.ParseCondition("a between 1 and 2"));
    // Operand is common to both classes and is taken over. Low and High exist only in the between,
    // so they end up empty instead of keeping 1 and 2, and the not of the like is not carried
    // across.
    between->Assign(*Context.ParseCondition("b not like 'x'"));
    EXPECT_EQ(between->Operand->GetSQL(), "b");
    EXPECT_FALSE(between->NotFlag || between->Low || between->High);
}

TEST_F(Tree, ExtendersFollowTheDialect) {
    const auto statement = Context.ParseSelectStatement("select x from t for update");
    Context.SetSyntaxProvider(nullptr);
    EXPECT_EQ(statement->GetSQL(), "Select x From t");
    Context.SetSyntaxProvider(SyntaxProvider.get());
    // Bringing the dialect back brings back an extender, but not the for update that the first one
    // held.
    EXPECT_NE(statement->Extender(), nullptr);
    EXPECT_EQ(statement->GetSQL(), "Select x From t");
}

TEST_F(Tree, AProxyStandsForItsStatement) {
    auto condition = Context.ParseCondition("x in (select (select 1 from a) from b) or exists (select 2 from a)");
    const QString text = condition->GetSQL();
    std::vector<TKeepingProxy*> proxies;
    const auto keep = [&](std::unique_ptr<TSQLSubSelectStatement> statement) {
        auto proxy = std::make_unique<TKeepingProxy>(Context);
        proxy->Kept = std::move(statement);
        proxies.push_back(proxy.get());
        return proxy;
    };
    ReplaceSubSelects(*condition, keep);
    // The second call finds nothing to replace: proxies already stand in both places, and the
    // inner select 1 is hidden inside the first proxy's kept statement. Hence two proxies and not
    // three.
    ReplaceSubSelects(*condition, keep);
    ASSERT_EQ(proxies.size(), 2u);
    EXPECT_EQ(condition->GetSQL(), text);
    EXPECT_EQ(ErrorOf([&] { proxies[0]->Clear(); }), "Clear can't be called with TSQLSubSelectStatementProxy");

    // Cloning puts real statements where the proxies were. It also destroys the old tree, so the
    // pointers in proxies are dead from here on.
    condition = CloneNode(condition);
    EXPECT_EQ(condition->GetSQL(), text);
    ForEachNode(*condition, [](TastNode& node) { EXPECT_FALSE(node.Is<TSQLSubSelectStatementProxy>()); });
}

TEST_F(Tree, LongChainsNeedNoStack) {
    const auto statement = Bind("select 1 from a");
    for (const bool growsLeft : {true, false}) {
        TSQLExpressionPtr chain = Context.ParseExpression("x");
        const auto link = CloneNode(chain);
        // The chain starts as one x and gains 9,999 more, which gives the 10,000 references and
        // 9,999 repeats below. The two conditionals pick opposite pointers, so each is moved from
        // once before chain receives the new node.
        for (int i = 1; i < 10'000; ++i) {
            auto other = CloneNode(link);
            chain = std::make_unique<TSQLExpressionOperatorBinary>(Context, std::move(growsLeft ? chain : other), "+",
                                                                   std::move(growsLeft ? other : chain));
        }
        // Binding, cloning, statistics, writing and also destruction have to manage without
        // recursion per link, so the chain is released inside the action and not later on the big
        // stack.
        RunOnSmallStack([&] {
            chain->PrepareAndFixup({.FromSources = statement->GetFirstSelect()->FromClause->GetAllSources()});
            chain = CloneNode(chain);
            chain->ComputeStatistics();
            EXPECT_EQ(CollectColumnReferences(*chain).size(), 10'000u);
            EXPECT_TRUE(chain->GetSQL() == "a.X" + QString(" + a.X").repeated(9'999));
            chain.reset();
        });
    }
}

TEST_F(Tree, DeepNestingIsWrittenAndEndlessNestingRefused) {
    const auto nested = Bind(QString("select (").repeated(200) + "select x from a" + QString(") from b").repeated(200));
    EXPECT_THAT(CloneNode(nested)->GetSQL(), HasText("(Select a.X From a) From b"));

    TSQLExpressionPtr endless;
    for (int i = 0; i < 100'000; ++i)
        endless = std::make_unique<TSQLExpressionIsNull>(Context, std::move(endless));
    // Writing has to give up before the real stack runs out. The next line checks that the refusal
    // leaves nothing behind in the context, such as a depth still counted, that would stop later
    // writing.
    EXPECT_EQ(ErrorOf([&] { endless->GetSQL(); }), "The statement is nested too deeply");
    EXPECT_EQ(Context.ParseExpression("x")->GetSQL(), "x");
}

// Two nots cancel out, a not over And becomes an Or of nots, and nested groups of the same kind
// merge. In the last case not (a = 1 and not (b = 2 or c = 3)) turns into Not a = 1 Or (b = 2 Or c
// = 3), which is one flat Or; its brackets stay because it stands inside an And.
TEST_F(Conditions, AreNormalized) {
    const TEchoCase cases[] = {
        {"not (not (not a = 1))", "(Not a = 1)"},
        {"not (a = 1 and b = 2)", "Not a = 1 Or Not b = 2"},
        {"((a = 1 and b = 2)) and (c = 3)", "a = 1 And b = 2 And c = 3"},
        {"(a = 1 or (b = 2 and (c = 3))) and d = 4", "(a = 1 Or b = 2 And c = 3) And d = 4"},
        {"d = 4 and not (a = 1 and not (b = 2 or c = 3))", "d = 4 And (Not a = 1 Or b = 2 Or c = 3)"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NormalizeCondition(Context.ParseCondition(text))->GetSQL(), expected) << text;

    // An And whose sole member is an empty Or has nothing to say, so the result is null and
    // callers must expect that.
    auto hollow = std::make_unique<TSQLExpressionAnd>(Context);
    hollow->Add(std::make_unique<TSQLExpressionOr>(Context));
    EXPECT_EQ(NormalizeCondition(std::move(hollow)), nullptr);
}

TEST_F(Conditions, ComeBackWholeFromTheirCriterionForm) {
    // Takes the left operand out of a condition, leaving the form "> 1 Or b = 2", and puts it
    // back. The operand is cloned first because it belongs to the tree that is about to lose it.
    // Parts about another operand, such as b = 2, stay whole, and a condition without a comparison
    // becomes = True or = False. The clone in the middle shows that a tree with such gaps can be
    // copied.
    const auto expectWayBack = [&](TSQLExpressionPtr condition, const QString& criterion) {
        const QString text = condition->GetSQL();
        const TSQLExpressionItem* const left = AsCondition(condition);
        const auto row = CloneNode(*left);
        condition->RemoveLeftOperand(*left);
        EXPECT_EQ(condition->GetSQL().simplified(), criterion);
        condition = CloneNode(condition);
        condition->SupplyLeftOperand(*row);
        EXPECT_EQ(SimplifyTrueFalseComparisons(std::move(condition))->GetSQL(), text);
    };
    expectWayBack(Context.ParseCondition("a > 1 or b = 2 or a is null"), "> 1 Or b = 2 Or Is Null");
    expectWayBack(Context.ParseCondition("not exists (select 1 from a)"), "= False");
    expectWayBack(Context.ParseExpression("f(x)"), "= True");
    expectWayBack(std::make_unique<TSQLExpressionNot>(Context, Context.ParseExpression("f(x)")), "= False");
}

// A condition compared with true is the condition itself, and with false its negation, in brackets
// since Not binds tighter than Or. y is a plain value, so its written = True stays, unlike the one
// that the criterion form added to f(x) above.
TEST_F(Conditions, AWrittenComparisonWithTruthGoesOnlyFromACondition) {
    const auto simplified = [&](TSQLExpressionPtr left, const QString& truth) {
        auto constant = std::make_unique<TSQLExpressionConstant>(Context);
        constant->AddKeyword(truth);
        return SimplifyTrueFalseComparisons(
                   std::make_unique<TSQLExpressionOperatorBinary>(Context, std::move(left), "=", std::move(constant)))
            ->GetSQL();
    };
    EXPECT_EQ(simplified(Context.ParseCondition("x = 1"), "TRUE"), "x = 1");
    EXPECT_EQ(simplified(Context.ParseCondition("a = 1 or b = 2"), "False"), "Not (a = 1 Or b = 2)");
    EXPECT_EQ(simplified(Context.ParseExpression("y"), "True"), "y = True");
}

// By default quotes go where the name means the same without them: "ABC" loses them, while "Abc"
// would lose its case and "A B" would fall apart. Unquoted names count as capitals, so quoting
// everything turns abc into "ABC". A quote inside a name is doubled, so it can't end the name
// early.
TEST_F(Builder, QuotesNamesByItsMode) {
    const auto statement = Context.ParseSelectStatement(R"(select abc, "ABC", "Abc", "RAW", "A B" from t)");
    EXPECT_EQ(statement->GetSQL(), R"(Select abc, ABC, "Abc", "RAW", "A B" From t)");
    EXPECT_EQ(statement->GetUnquotedSQL(), "Select abc, ABC, Abc, RAW, A B From t");
    EXPECT_EQ(GetNodeSQL(*statement, Context.QuoteAllBuilder()),
              R"(Select "ABC", "ABC", "Abc", "RAW", "A B" From "T")");
    EXPECT_EQ(TastTokenIdentifier(Context, R"(x" or "1)", true).GetSQL(), R"("x"" or ""1")");
    EXPECT_EQ(DequoteIdentifier(u"[a]]b]", u"[", u"]"), "a]b");
}

TEST_F(Builder, NeverMakesACommentOfTwoSigns) {
    auto negative = std::make_unique<TSQLExpressionConstant>(Context);
    negative->AddNumber("-1");
    // Without the blank the result would be --1, which SQL reads as the start of a comment.
    EXPECT_EQ(TSQLExpressionOperatorPrefix(Context, std::move(negative), "-").GetSQL(), " - -1");
}

TEST_F(Builder, WritesOptionalWordsAndBracketsByItsOptions) {
    const auto statement =
        Context.ParseSelectStatement("select p as m from t left join u on p = 1 where p = 1 or p = 2 and q = 3");
    TSQLBuilderFast builder;
    EXPECT_EQ(GetNodeSQL(*statement, builder),
              "Select p As m From t Left Join u On p = 1 Where p = 1 Or (p = 2 And q = 3)");
    // The same tree is written again with other options. The bare And group keeps its meaning
    // because And binds tighter than Or, and single criteria get brackets in Where but not in the
    // join's On.
    builder.KeywordFormat = TvqKeywordFormat::vkfUpperCase;
    builder.AsKeywordInExpressionAlias = TvqSkipKeywordMode::skSkipIfPossible;
    builder.OuterKeywordInLinks = TvqSkipKeywordMode::skPrintAlways;
    builder.ParenthesizeANDGroups = false;
    builder.ParenthesizeSingleCriterion = true;
    EXPECT_EQ(GetNodeSQL(*statement, builder),
              "SELECT p m FROM t LEFT OUTER JOIN u ON p = 1 WHERE (p = 1) OR (p = 2) AND (q = 3)");
}

TEST_F(Builder, LaysOutAStatementWithinTheMargin) {
    const auto statement = Context.ParseSelectStatement(
        "select first_name, last_name, salary * 12 + bonus from staff join dept on dno = no "
        "where salary > 1 or no in (select no from site) group by p, q order by 1");
    TSQLBuilderPiped builder;
    builder.RightMargin = 40;
    builder.MainQueryFormat.GroupByFormat.NewLineAfterItem = true;
    // The first line has 38 characters and " 12" would make it 41, so it breaks after the
    // asterisk. The From line would fit with exactly 38, so its break after Join is a matter of
    // layout and not of the margin, as is the one after p, which NewLineAfterItem asks for.
    EXPECT_EQ(Lines(*statement, builder),
              "Select first_name, last_name, salary *\n"
              "  12 + bonus\n"
              "From staff Inner Join\n"
              "  dept On dno = no\n"
              "Where salary > 1 Or\n"
              "  no In (Select no From site)\n"
              "Group By p,\n"
              "  q\n"
              "Order By 1");
    // A margin of zero turns wrapping off.
    builder.RightMargin = 0;
    EXPECT_THAT(Lines(*statement, builder), HasText("salary * 12 + bonus\nFrom"));
}

TEST(PipedBuilder, BreaksAtTheBestPlaceBeforeTheOverflow) {
    // Texts of the given widths with separators of the given priorities between them; the lengths of the lines.
    const auto lineLengths = [](std::vector<int> widths, std::vector<int> priorities) {
        const QString text = TSQLBuilderPiped().Build([&](TSQLWriter out) {
            // No separator precedes the first text, so there is one priority fewer than there are
            // widths.
            for (size_t i = 0; i < widths.size(); ++i)
                (i == 0 ? out : out.Space(priorities[i - 1])).Text(QString(widths[i], 'x'));
        });
        std::vector<qsizetype> lengths;
        for (const QString& line : text.split("\r\n"))
            lengths.push_back(line.size());
        return lengths;
    };
    using testing::ElementsAre;
    // 40 + 1 + 39 is exactly 80 and still fits.
    EXPECT_THAT(lineLengths({40, 39}, {3}), ElementsAre(80));
    // These make 91 characters and must break. The lower priority wins, here the first blank,
    // leaving 40 and 19 + 1 + 30 = 50; between equals the later blank wins, leaving 60 and 30. A
    // priority of -1 forbids a break, so the blank with 3 is taken.
    EXPECT_THAT(lineLengths({40, 19, 30}, {1, 3}), ElementsAre(40, 50));
    EXPECT_THAT(lineLengths({40, 19, 30}, {0, 0}), ElementsAre(60, 30));
    EXPECT_THAT(lineLengths({40, 19, 30}, {3, -1}), ElementsAre(40, 50));
    // The only blank comes after the overflow, so the line stays whole at 90 + 1 + 5.
    EXPECT_THAT(lineLengths({90, 5}, {0}), ElementsAre(96));
}

TEST(BuilderOptions, TellTheOwnerOnceForEachBatchOfChanges) {
    TvqUpdatablePersistent owner;
    int notifications = 0;
    owner.OnChange = [&] { ++notifications; };
    TSQLBuilder builder(&owner);
    // The margin already has this value, so nothing changes and the owner hears nothing.
    builder.RightMargin = 80;
    EXPECT_EQ(notifications, 0);
    builder.MainQueryFormat.GroupByFormat.NewLineAfterItem = true;
    EXPECT_EQ(notifications, 1);

    TSQLBuilder other;
    other.RightMargin = 60;
    other.OuterKeywordInLinks = TvqSkipKeywordMode::skPrintAlways;
    // Assign changes the margin and resets the group by option, yet reports once.
    // OuterKeywordInLinks is not carried over: builder keeps skDontCare although other has
    // skPrintAlways.
    builder.Assign(other);
    EXPECT_EQ(notifications, 2);
    EXPECT_FALSE(builder.MainQueryFormat.GroupByFormat.NewLineAfterItem);
    EXPECT_EQ(builder.OuterKeywordInLinks.Get(), TvqSkipKeywordMode::skDontCare);
}
