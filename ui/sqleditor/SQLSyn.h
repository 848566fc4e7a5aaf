#pragma once

#include <array>
#include <vector>

#include <QSet>
#include <QSyntaxHighlighter>

#include "framework/source/Tokenizer.h"
#include "ui/sqleditor/SQLDialect.h"

// Every token of the text, white space and comments included.
std::vector<TToken> SplitIntoTokens(const QString& text, TSQLDialect dialect);

// Colours keywords, literals and comments to suit the theme.
class TSynSQLSyn : public QSyntaxHighlighter {
public:
    explicit TSynSQLSyn(QObject* owner) : QSyntaxHighlighter(owner) {}

    TSQLDialect SQLDialect = TSQLDialect::sqlStandard;
    int SQLLangDialect = 0;

protected:
    void highlightBlock(const QString& text) override;
    // Called before the first token of each line.
    virtual void ResetRange() {}
    virtual QTextCharFormat GetTokenAttribute(const TToken& token);
};

// Also paints the names of the listed objects as links.
class TSQLSyn : public TSynSQLSyn {
public:
    explicit TSQLSyn(QObject* owner);

    QTextCharFormat LinkAttri;
    // The schema in which a name without one is looked up as well.
    QString Qualifier;

    void SetLinks(const QStringList& links);
    TIdentifierCaseMode CaseMode() const { return caseMode_; }
    void SetCaseMode(TIdentifierCaseMode mode);
    TNormalizedName NormalizeName(const QString& name, bool noSplit = false) const;
    bool IsLink(const QString& name) const;

protected:
    void ResetRange() override { lastNames_ = {}; }
    QTextCharFormat GetTokenAttribute(const TToken& token) override;

private:
    QString KeyOf(const QString& name) const;

    QStringList links_;
    QSet<QString> keys_;
    TIdentifierCaseMode caseMode_ = TIdentifierCaseMode::NotSensitive;
    std::array<QString, 2> lastNames_;  // the latest last
};
