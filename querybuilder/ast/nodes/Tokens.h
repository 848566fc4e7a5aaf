#pragma once

#include "querybuilder/ast/nodes/Node.h"

// A leaf that writes its text as it stands.
class TastToken : public TastNode {
    AST_NODE(TastToken, TastNode, Text);

    TastToken(TvqBaseSQLContext& context, QString text) : TastNode(context), Text(std::move(text)) {}

    bool IsEmpty() const { return Text.isEmpty(); }
    void DoBuildSQL(TSQLWriter out) const override { out.Text(Text); }

    QString Text;
};

class TastTokenSymbol : public TastToken {
    AST_NODE(TastTokenSymbol, TastToken);
};

// Its text has a capital first letter; the builder gives it the chosen case.
class TastTokenKeyword : public TastToken {
    AST_NODE(TastTokenKeyword, TastToken);

    void DoBuildSQL(TSQLWriter out) const override { out.Keyword(Text); }
};

class TastTokenBuiltin : public TastToken {
    AST_NODE(TastTokenBuiltin, TastToken);
};

class TastTokenNumber : public TastToken {
    AST_NODE(TastTokenNumber, TastToken);
};

// Its text is the whole literal, with the quotes.
class TastTokenString : public TastToken {
    AST_NODE(TastTokenString, TastToken);
};

// A name, held without quotes. It gets them on output where the dialect needs them.
class TastTokenIdentifier : public TastToken {
    AST_NODE(TastTokenIdentifier, TastToken, CaseSensitive);

    TastTokenIdentifier(TvqBaseSQLContext& context, QString text, bool caseSensitive)
        : TastToken(context, std::move(text)), CaseSensitive(caseSensitive) {}

    // These two read the text as SQL, so that quotes around it make it case-sensitive.
    static std::unique_ptr<TastTokenIdentifier> CreateParsed(TvqBaseSQLContext& context, const QString& text);
    void SetParsedText(const QString& text);
    void ClearIdentifier();
    void DoBuildSQL(TSQLWriter out) const override;

    bool CaseSensitive = false;
};

// A separator among the items of a list.
class TastNodeSpace : public TastNode {
    AST_NODE(TastNodeSpace, TastNode, Priority);

    TastNodeSpace(TvqBaseSQLContext& context, int priority) : TastNode(context), Priority(priority) {}

    void DoBuildSQL(TSQLWriter out) const override { out.Space(Priority); }

    int Priority = 3;
};

class TastNodeNewLine : public TastNode {
    AST_NODE(TastNodeNewLine, TastNode);

    void DoBuildSQL(TSQLWriter out) const override { out.Builder.NewLine(); }
};

// The text between the quotes, a doubled closing quote counted once. A text without the opening quote is unchanged.
QString DequoteIdentifier(QStringView text, QStringView openQuote, QStringView closeQuote);

// Writes the alternate name of an object or field. It keeps its spelling inside quotes.
void BuildAltName(TSQLWriter out, TvqBaseSQLContext& context, const QString& altName);
