/*
 * Checks how SQL text is split into tokens and how the tokenizer counts its place in the text. A
 * helper walks a text from SetText to the end and writes each token with letters for its kinds, so
 * that a case is a pair of strings. SetText already stands on the first token, and NextToken moves
 * on from there.
 */
#include "framework/source/Tokenizer.h"
#include "tests/support/TestSupport.h"

namespace {

// Each token but white space, followed by the first letters of its kinds.
QString TokensOf(const QString& text, bool skipComments = true) {
    using enum TTokenKind;
    const auto tokenizer = TokenizerHelper::CreateTokenizer(TDatabaseKind::Oracle);
    tokenizer->SkipComments = skipComments;
    QStringList tokens;
    for (tokenizer->SetText(text); !tokenizer->IsEOF(); tokenizer->NextToken()) {
        const TToken& token = tokenizer->Token();
        // Position counts from 1, and the token's text must be an exact piece of the source,
        // quotes included.
        EXPECT_EQ(text.mid(token.Position - 1, token.Text.size()), token.Text);
        if (token.Is(WhiteSpace))
            continue;
        tokens << token.Text + u':';
        for (const auto& [kind, letter] : {std::pair{Word, 'w'},
                                           {Identifier, 'i'},
                                           {Keyword, 'k'},
                                           {Quoted, 'q'},
                                           {Number, 'n'},
                                           {Operator, 'o'},
                                           {Comment, 'c'}}) {
            // A token may be of several kinds at once: "desc" is a word and a keyword, "wk", and a
            // name in double quotes is an identifier and quoted, "iq".
            if (token.Is(kind))
                tokens.back() += letter;
        }
    }
    return tokens.join(u' ');
}

TEST(Tokenizer, TellsTheKindsApart) {
    const std::pair<QString, QString> cases[] = {
        {R"(Größe$1 desc, "a ""b" Asc)", R"(Größe$1:wi desc:wk ,:o "a ""b":iq Asc:wk)"},
        {"rownum<=1.5e-3||t.n", "rownum:wk <=:o 1.5e-3:n ||:o t:wi .:o n:wi"},
        {"'it''s -- from' N'x' ''", "'it''s -- from':q N'x':q '':q"},
        {"q'[it's]' nQ'!a'b!' q", "q'[it's]':q nQ'!a'b!':q q:wi"},
        {"/* where */a-- from\nb/*/ open", "a:wi b:wi"},
        {"'open", "'open:q"},
        {"", ""},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(TokensOf(text), tokens);
    EXPECT_EQ(TokensOf("/* a */1-- b\n", false), "/* a */:c 1:n -- b:c");
}

TEST(Tokenizer, CountsLinesAndColumns) {
    TOraTokenizer tokenizer;
    tokenizer.SetText("a\r\n/* b\n */ name");
    while (!tokenizer.IsEOF() && tokenizer.Token().Text != "name")
        tokenizer.NextToken();
    EXPECT_EQ(std::pair(tokenizer.Line(), tokenizer.Column()), std::pair(3, 9));
    tokenizer.SetText("ab c");
    EXPECT_EQ(std::pair(tokenizer.Line(), tokenizer.Column()), std::pair(1, 3));
}

}  // namespace
