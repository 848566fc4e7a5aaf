#include <algorithm>
#include <map>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/nodes/NodeWalk.h"
#include "querybuilder/ast/nodes/Statements.h"
#include "querybuilder/ast/parsing/BaseParser.h"
#include "querybuilder/ast/parsing/Syntax.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/dialects/Dialects.h"
#include "tests/querybuilder/dialects/generator/SentenceGenerator.h"
#include "tests/querybuilder/dialects/support/DialectTest.h"

namespace {

// The keywords and symbols that a dialect may drop or respell, besides those that all may.
const QString kCommonNoise = "( ) ; ALL ASC";
const std::map<QString, QString> kNoise = {
    {"db2", "ROW ROWS"},
    {"oracle", "/ SEQUENTAL"},
    {"mysql",
     "FIELDS LINES HIGH_PRIORITY STRAIGHT_JOIN SQL_SMALL_RESULT SQL_BIG_RESULT SQL_BUFFER_RESULT SQL_CACHE "
     "SQL_NO_CACHE SQL_CALC_FOUND_ROWS"},
    {"postgresql", "TEMP"},
    {"mssql", "GO"},
    {"access", "!"},
};

// The forms of tokens, as the generator writes them, that the statements read of each dialect hold, and only those:
// a form that a dialect stops reading, such as its quotes of names, fails by name, however few statements held it.
const std::map<QString, QStringList> kForms = {
    {"universal",
     {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "'it''s %1'", "'s%1'", "0x%1", "[B %1]", "[B]]%1]", "`G %1`", "n%1",
      "{d '2001-%1'}"}},
    {"oracle",
     {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "%1e-3", "&p%1", "'it''s %1'", "'s%1'", "0x%1", R"(:"P %1")", ":p%1",
      "?p%1", "n%1", "{d '2001-%1'}"}},
    {"sql92", {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "'it''s %1'", "'s%1'", "0x%1", "n%1", "{d '2001-%1'}"}},
    {"interbase", {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "%1e-3", "'it''s %1'", "'s%1'", "0x%1", "n%1"}},
    {"firebird", {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "%1e-3", "'it''s %1'", "'s%1'", "0x%1", "n%1", "x'%1'"}},
    {"mssql",
     {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "'it''s %1'", "'s%1'", "0x%1", R"(:"P %1")", ":p%1", "?p%1", "@p%1",
      "N'n%1'", "[B %1]", "[B]]%1]", "n%1", "{d '2001-%1'}"}},
    {"access",
     {R"("A""%1")", R"("Q %1")", "#1/%1#", "%1", "%1.5", "'it''s %1'", "'s%1'", "0x%1", ":p%1", "?p%1", "@p%1",
      "[B %1]", "[B]]%1]", "n%1"}},
    {"mysql",
     {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "%1e-3", "'it''s %1'", "'s%1'", "0x%1", ":p%1", "?p%1", "@p%1", "`G %1`",
      "n%1", "{d '2001-%1'}"}},
    {"postgresql",
     {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "%1e-3", "'it''s %1'", "'s%1'", "0x'%1'", ">=", "b'01'", "e'e%1'", "n%1",
      "u&'u%1'", "||"}},
    {"db2",
     {R"("A""%1")", R"("Q %1")", "%1", "%1.5", "%1e-3", "'it''s %1'", "'s%1'", "0x%1", "@p%1", "N'n%1'", "n%1",
      "{d '2001-%1'}"}},
};

// Nonsense that a grammar reads in two ways: once its ALL is dropped, "first f(all x)" is a count and a select item.
const QRegularExpression kAmbiguous(R"((first|skip) [^(]*\( all )");

class RoundTrip : public testing::TestWithParam<TvqDialect> {
protected:
    // As many texts as TRALLEX_SQL_ROUNDS says, if it is set. The shortest come first, to be the first to fail.
    QStringList Generate(TvqEntry entry, int count) {
        if (const int rounds = qEnvironmentVariableIntValue("TRALLEX_SQL_ROUNDS"))
            count = rounds;
        TvqParserOptions options = bench_.SyntaxProvider->CreateParser(bench_.Context).Options;
        options.RequireLeftOperand = entry == TvqEntry::SelectStatement;
        options.OperandIsCondition = !options.RequireLeftOperand;
        TSentenceGenerator generator(bench_.SyntaxProvider->GetSyntax(), options);
        QStringList texts;
        while (texts.size() < count) {
            if (const QString text = generator.Next(entry); !text.contains(kAmbiguous)) {
                texts.append(text);
                formsOf_[text] = generator.Forms();
            }
        }
        std::ranges::stable_sort(texts, {}, &QString::size);
        return texts;
    }

    // TRALLEX_SQL_CORPUS may name a folder with a file DIALECT.jsonl of lines like {"sql": "select ..."}.
    QStringList Corpus() const {
        QStringList statements;
        QFile file(qEnvironmentVariable("TRALLEX_SQL_CORPUS") + "/" + GetParam().Name + ".jsonl");
        if (qEnvironmentVariableIsSet("TRALLEX_SQL_CORPUS") && file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd())
                statements.append(QJsonDocument::fromJson(file.readLine()).object()["sql"].toString());
        }
        return statements;
    }

    // Gives the number of texts that were accepted.
    qsizetype Check(const QStringList& texts, const std::function<QString(const QString&)>& echo) {
        qsizetype accepted = 0;
        int failures = 0;
        for (const QString& text : texts) {
            const QString written = echo(text);
            if (written.startsWith("error"))
                continue;
            ++accepted;
            const QString again = echo(written);
            const QStringList lost = Lost(text, written);
            // Without its idle ALL, a call such as "top f(all a)" may also be read as a word and a bracket.
            const bool stable = again == written || text.contains("( all ");
            if (stable && lost.isEmpty())
                read_ |= formsOf_[text];
            if ((!stable || !lost.isEmpty()) && ++failures <= 5) {
                ADD_FAILURE() << "read:    " << text << "\nwritten: " << written << "\nagain:   " << again
                              << "\nlost:    " << lost.join(' ');
            }
        }
        return accepted;
    }

    // The model regroups conditions and drops empty clauses, so only its names and literals can be compared.
    QSet<QString> NamesAndLiterals(const TastNode& statement) const {
        QSet<QString> texts;
        ForEachNode(statement, [&](const TastNode& node) {
            if (node.Is<TastTokenIdentifier>() || node.Is<TastTokenString>() || node.Is<TastTokenNumber>())
                texts.insert(NodeCast<TastToken>(node).Text.toUpper());
        });
        return texts;
    }

    TDialectBench bench_{GetParam().Name};
    std::map<QString, QSet<QString>> formsOf_;
    QSet<QString> read_;

private:
    // Literals must keep their text; words may change their case, and names their quotes. "$ 1" may be "$1".
    QStringList Tokens(QString text) const {
        text.replace("$ ", "$");
        QStringList texts;
        for (const TvqToken& token : bench_.SyntaxProvider->GetSyntax().Scanner.Scan(text)) {
            if (token.IsQuotedName()) {
                const QString closing = token.Text.back();
                texts.append(token.Text.sliced(1).chopped(1).replace(closing + closing, closing).toUpper());
            } else {
                texts.append(token.IsString() || token.IsNumber() ? token.Text : token.Text.toUpper());
            }
        }
        texts.sort();
        return texts;
    }

    QStringList Lost(const QString& text, const QString& written) const {
        QStringList lost;
        std::ranges::set_difference(Tokens(text), Tokens(written), std::back_inserter(lost));
        const auto own = kNoise.find(GetParam().Name);
        for (const QString& noise : (kCommonNoise + " " + (own == kNoise.end() ? "" : own->second)).split(' '))
            lost.removeAll(noise);
        return lost;
    }
};

TEST_P(RoundTrip, StatementsLoseNothingAndAreWrittenAsTheyReadAgain) {
    const auto echo = [this](const QString& text) { return bench_.Echo(text); };
    const QStringList statements = Generate(TvqEntry::SelectStatement, 1500);
    EXPECT_GT(Check(statements, echo), statements.size() * 9 / 10);
    const auto own = kForms.find(GetParam().Name);
    ASSERT_NE(own, kForms.end()) << "kForms has no line for the dialect";
    const QStringList& forms = own->second;
    const auto sorted = [](const QSet<QString>& set) {
        QStringList list = set.values();
        list.sort();
        return list;
    };
    EXPECT_EQ(sorted(QSet(forms.begin(), forms.end()) - read_), QStringList()) << "forms that no statement read holds";
    EXPECT_EQ(sorted(read_ - QSet(forms.begin(), forms.end())), QStringList())
        << "forms read that kForms does not list";
    Check(Corpus(), echo);
}

TEST_P(RoundTrip, TheQueryModelLosesNoNameOrLiteral) {
    TvqQueryBuilder builder;
    builder.AllowSleepMode = false;
    builder.SetWorkOffline(true);
    builder.SetSyntaxProvider(bench_.SyntaxProvider.get());
    const QStringList statements = Generate(TvqEntry::SelectStatement, 500) + Corpus();
    qsizetype loaded = 0;
    int failures = 0;
    for (const QString& text : statements) {
        if (bench_.Echo(text).startsWith("error"))
            continue;
        if (const QString error = ErrorOf([&] { builder.SetSQL(text); }); !error.isEmpty()) {
            EXPECT_EQ(error, "This expression is not selectable") << text;
            continue;
        }
        ++loaded;
        const QString written = builder.Query().GetSQL(builder.SQLContext().ServerBuilder());
        QSet<QString> lost = NamesAndLiterals(*bench_.Context.ParseSelectStatement(text));
        const QString error = ErrorOf([&] { lost -= NamesAndLiterals(*bench_.Context.ParseSelectStatement(written)); });
        if ((!error.isEmpty() || !lost.isEmpty()) && ++failures <= 5) {
            ADD_FAILURE() << "read:    " << text << "\nwritten: " << written
                          << "\nlost:    " << (error.isEmpty() ? lost.values().join(' ') : error);
        }
    }
    EXPECT_GT(loaded, statements.size() / 2);
}

TEST_P(RoundTrip, CriteriaLoseNothingAndAreWrittenAsTheyReadAgain) {
    const QStringList criteria = Generate(TvqEntry::SearchCondition, 500);
    EXPECT_GT(Check(criteria, [this](const QString& text) { return bench_.EchoCriterion(text, true); }),
              criteria.size() * 3 / 4);
}

TEST_P(RoundTrip, DeepNestingIsReadUpToALimitAndLongChainsWithoutOne) {
    const auto nested = [](const QString& opening, int levels) {
        return "select a from t where 1 = " + opening.repeated(levels) + "1" + QString(levels, ')');
    };
    for (const char* opening : {"(", "f(", "(select a from t where 1 = "}) {
        EXPECT_EQ(bench_.Echo(nested(opening, 255)).count('('), 255) << opening;
        // Reading stops behind the 256th bracket.
        const QString tooDeep = nested(opening, 256);
        qsizetype bracket = -1;
        for (int count = 0; count < 256; ++count)
            bracket = tooDeep.indexOf(u'(', bracket + 1);
        for (const int levels : {256, 5000}) {
            EXPECT_THAT(ErrorOf([&] { bench_.Context.ParseSelectStatement(nested(opening, levels)); }),
                        HasText(Format("nested too deeply at line 1, pos %d: at most 255 brackets, sub-queries or "
                                       "other parts of one kind may stand inside one another.",
                                       bracket + 2)))
                << opening;
        }
    }
    for (const char* link : {" + b", " and b = 1", " union select b from t"})
        EXPECT_EQ(bench_.Echo("select a from t where a = 1" + QString(link).repeated(10'000)).count('b'), 10'000)
            << link;
}

INSTANTIATE_TEST_SUITE_P(Dialects, RoundTrip, testing::ValuesIn(Dialects().begin(), Dialects().end()),
                         [](const auto& each) { return each.param.Name; });

}  // namespace
