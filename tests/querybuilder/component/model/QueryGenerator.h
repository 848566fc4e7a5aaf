#pragma once

#include <random>
#include <vector>

#include <QStringList>

// Makes random SELECT statements over the tables t1 to t4. All have the columns a and b; table N has also cN.
// The statements are SQLite's, and most are valid there.
class TQueryGenerator {
public:
    struct TQuery {
        QString Text;
        // Its ORDER BY leaves no two different rows in a free order.
        bool Ordered = false;
    };

    static constexpr int kTableCount = 4;
    static QString ColumnsOf(int table) { return "a b c" + QString::number(table); }

    explicit TQueryGenerator(unsigned seed) : random_(seed) {}

    TQuery Next();
    int Below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }

private:
    struct TSource {
        QString Name;
        QStringList Columns;
    };
    using TSources = std::vector<TSource>;

    bool Chance(int percent) { return Below(100) < percent; }
    QString OneOf(const QStringList& texts) { return texts[Below(static_cast<int>(texts.size()))]; }

    // Gives the sort keys of the first SELECT's columns.
    QString Union(int width, const TSources& outer, int depth, QStringList& keys);
    QString Select(int width, const TSources& outer, int depth, QStringList& keys, bool sortsByExpressions);
    QString SubQuery(const TSources& outer, int depth);
    QString From(TSources& sources, int count, int depth, bool nested);
    QString Source(TSources& sources, int depth);
    QString Condition(const TSources& own, const TSources& outer, int depth, int size);
    QString Predicate(const TSources& own, const TSources& outer, int depth);
    QString Value(const TSources& sources);
    QString Column(const TSources& sources);
    QString Aggregate(const TSources& sources);
    QString Comparison() { return OneOf({" = ", " = ", " <> ", " < ", " >= "}); }
    QString Number() { return QString::number(Below(4)); }

    std::mt19937 random_;
    int aliasCount_ = 0;
    // How often a column goes unqualified. SQLite looks one of an ON condition up in the later sources too.
    int barePercent_ = 40;
};
