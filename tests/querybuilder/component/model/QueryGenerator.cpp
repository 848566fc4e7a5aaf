/*
 * Writes random SELECT statements by recursive descent, one QString piece per grammar rule. Next
 * calls Union, which calls Select; Select fills a list of sources through From and then draws
 * columns, conditions and aggregates from that list. Subqueries receive the sources of the
 * enclosing query as outer, which makes correlated references possible, and a falling depth ends
 * the recursion. The sort keys travel back up from the first Select to Next, which may turn them
 * into an ORDER BY.
 */
#include "tests/querybuilder/component/model/QueryGenerator.h"

#include <algorithm>

#include <QScopedValueRollback>

TQueryGenerator::TQuery TQueryGenerator::Next() {
    // Numbering starts again with every query, so its numbered aliases begin at s1.
    aliasCount_ = 0;
    QStringList keys;
    TQuery query{Union(1 + Below(3), {}, 2, keys)};
    if (!keys.isEmpty() && Chance(60)) {
        std::ranges::shuffle(keys, random_);
        for (QString& key : keys)
            key += OneOf({"", "", " desc", " asc"});
        query.Text += " order by " + keys.join(", ");
        query.Ordered = true;
    }
    return query;
}

// All parts share one width, since set operations need equal column counts. Keys come from the
// first part alone, and the added parts get depth 0, so their conditions hold no subqueries. With
// more than one part, sorting by a compound expression is switched off.
QString TQueryGenerator::Union(int width, const TSources& outer, int depth, QStringList& keys) {
    const int more = Chance(20) ? 1 + Below(2) : 0;
    QString text = Select(width, outer, depth, keys, more == 0);
    for (int i = 0; i < more; ++i) {
        QStringList unused;
        text += OneOf({" union ", " union all ", " except ", " intersect "});
        text += Select(width, outer, 0, unused, false);
    }
    return text;
}

QString TQueryGenerator::Select(int width, const TSources& outer, int depth, QStringList& keys,
                                bool sortsByExpressions) {
    TSources sources;
    const QString from = From(sources, 1 + Below(depth == 2 ? 4 : 2), depth, false);
    const bool groups = Chance(25);
    QStringList groupBy;
    // Grouping with no grouping value is a valid outcome: every item then becomes an aggregate
    // over the whole input.
    for (int i = groups ? Below(3) : 0; i > 0; --i)
        groupBy << Value(sources);

    // An alias may be the name of another column, which ORDER BY must not take it for.
    QStringList aliases{"a", "b", "c1", "c2"};
    // Shuffling and then taking aliases[i] keeps the aliases of one select distinct. The width
    // must not exceed the four names; Next asks for three at most.
    std::ranges::shuffle(aliases, random_);
    QStringList items;
    for (int i = 0; i < width; ++i) {
        QString item = !groups                            ? Value(sources)
                       : !groupBy.isEmpty() && Chance(50) ? OneOf(groupBy)
                                                          : Aggregate(sources);
        // The aggregate max without grouping yields exactly one row, as a subquery used as a value
        // must.
        if (!groups && depth > 0 && Chance(8))
            item = "(select max(a) from t1 where " + Condition({{"t1", ColumnsOf(1).split(' ')}}, sources, 0, 1) + ")";
        const bool named = depth == 1 || Chance(35);
        const bool isPlain = !item.contains(' ') && !item.contains('(');
        // Each item adds one sort key: its alias, its text, or its position counted from 1. A
        // plain s1.a may also be shortened to a.
        if (named && Chance(70))
            keys << aliases[i];
        else if (Chance(70) && (isPlain || sortsByExpressions))
            keys << (isPlain && Chance(40) ? item.section('.', -1) : item);
        else
            keys << QString::number(i + 1);
        items << (named ? item + " as " + aliases[i] : item);
    }
    // A star changes the number of columns, so it is kept out of unions and subqueries. The keys
    // collected so far belong to the replaced items and are dropped, which leaves the query
    // unsorted.
    if (depth == 2 && sortsByExpressions && !groups && Chance(10)) {
        items = QStringList{Chance(50) ? "*" : sources.back().Name + ".*"};
        keys.clear();
    }

    QString text = "select " + QString(Chance(15) ? "distinct " : "") + items.join(", ") + " from " + from;
    if (Chance(70))
        text += " where " + Condition(sources, outer, depth, 1 + Below(5));
    if (!groupBy.isEmpty()) {
        text += " group by " + groupBy.join(", ");
        for (int i = 0, count = Below(3); i < count; ++i) {
            text += i == 0 ? " having " : OneOf({" and ", " or ", " and not "});
            text += (Chance(70) ? Aggregate(sources) : OneOf(groupBy)) + Comparison() + Number();
        }
    }
    return text;
}

QString TQueryGenerator::SubQuery(const TSources& outer, int depth) {
    // These keys are thrown away, so a subquery gets no ORDER BY. The width of 1 suits its use
    // after IN.
    QStringList keys;
    return "(" + Union(1, outer, depth - 1, keys) + ")";
}

// Appends exactly count entries to sources. Entries before first belong to the enclosing FROM
// level and stay out of reach of the ON conditions built here.
QString TQueryGenerator::From(TSources& sources, int count, int depth, bool nested) {
    const size_t first = sources.size();
    QString text;
    while (count > 0) {
        // A group takes 2 to count sources. A nested level may not open with another group, which
        // rules out doubled brackets and makes each recursion smaller.
        const int size = count > 1 && Chance(20) && !(nested && text.isEmpty()) ? 2 + Below(count - 1) : 1;
        count -= size;
        const QString item = size > 1 ? "(" + From(sources, size, depth, true) + ")" : Source(sources, depth);
        if (text.isEmpty()) {
            text = item;
        } else if (Chance(30)) {
            // Inside brackets there has to be a real join, so the comma is used at the outer level
            // only.
            text += (nested || Chance(40) ? " cross join " : ", ") + item;
        } else {
            // Makes unqualified columns rare in the ON condition, including the part built by
            // Condition; the former percentage returns when this block ends.
            const QScopedValueRollback rarely(barePercent_, 2);
            const TSources visible(sources.begin() + first, sources.end());
            // The last size entries are those of the item just added. With four visible sources
            // and a group of two, the first two supply the left column and the last two the right
            // one.
            QString on = Column({visible.begin(), visible.end() - size}) + Comparison() +
                         Column({visible.end() - size, visible.end()});
            if (Chance(40))
                on = (Chance(70) ? on + OneOf({" and ", " and ", " or "}) : "") +
                     Condition(visible, {}, 0, 1 + Below(2));
            text +=
                OneOf({" join ", " inner join ", " left join ", " left outer join ", " right join ", " full join "});
            text += item + " on " + on;
        }
    }
    return text;
}

// A name or an alias may repeat one of an outer query, and then hides it.
QString TQueryGenerator::Source(TSources& sources, int depth) {
    const int table = 1 + Below(kTableCount);
    const QString name = "t" + QString::number(table);
    // Looks only at the sources of the current FROM, where a name must not occur twice.
    const auto isFree = [&](const QString& wanted) { return std::ranges::count(sources, wanted, &TSource::Name) == 0; };
    const QString alias = isFree("s") && Chance(30) ? "s" : "s" + QString::number(++aliasCount_);
    if (depth > 0 && Chance(12)) {
        sources.push_back({alias, {"a", "d"}});
        // The inner select sees its own table and nothing else: outer is empty, so it cannot refer
        // to its neighbours in FROM. Outside, just a and d are known.
        const TSources inner{{name, ColumnsOf(table).split(' ')}};
        return "(select a, " + Value(inner) + " as d from " + name + " where " + Condition(inner, {}, 0, 2) + ") " +
               alias;
    }
    const bool bare = isFree(name) && Chance(50);
    sources.push_back({bare ? name : alias, ColumnsOf(table).split(' ')});
    return bare ? name : name + " " + alias;
}

// Builds exactly size predicates, with size at least 1. For size 5, a left share of 3 leaves 2 for
// the right, and neither side is ever empty.
QString TQueryGenerator::Condition(const TSources& own, const TSources& outer, int depth, int size) {
    QString text;
    if (size == 1) {
        text = Predicate(own, outer, depth);
    } else {
        const int left = 1 + Below(size - 1);
        text = Condition(own, outer, depth, left);
        text += OneOf({" and ", " and ", " or "});
        text += Condition(own, outer, depth, size - left);
    }
    if (Chance(size == 1 ? 10 : 45))
        text = "(" + text + ")";
    // Without brackets the word binds to the first predicate only: "not" before "x and y" negates
    // x. The check avoids a doubled "not".
    return Chance(15) && !text.startsWith("not") ? "not " + text : text;
}

QString TQueryGenerator::Predicate(const TSources& own, const TSources& outer, int depth) {
    // Nearly half of the operands come from the enclosing query, if there is one, which correlates
    // the subquery with it.
    const auto side = [&]() -> const TSources& { return !outer.empty() && Chance(45) ? outer : own; };
    const QString left = Value(side());
    const QString negation = Chance(30) ? " not" : "";
    // Cases 8 to 10 contain subqueries and are drawn only while depth is above 0. Cases 6 and 7
    // fall to the default, a comparison of two columns.
    switch (Below(depth > 0 ? 11 : 8)) {
    case 0: return left + " is" + negation + " null";
    case 1: return left + negation + " between 1 and " + Value(side());
    case 2: return left + negation + " in (1, " + OneOf({"2", "3", "null"}) + ")";
    case 3:
    case 4: return left + Comparison() + Number();
    case 5: return Number() + Comparison() + left;
    case 8: return "exists " + SubQuery(own, depth);
    case 9: return left + negation + " in " + SubQuery(own, depth);
    case 10:
        return left + Comparison() + "(select count(*) from t2 where " +
               Condition({{"t2", ColumnsOf(2).split(' ')}}, own, 0, 2) + ")";
    default: return left + Comparison() + Column(side());
    }
}

// Four of the sixteen draws give a compound expression, the other twelve a plain column.
QString TQueryGenerator::Value(const TSources& sources) {
    const QString column = Column(sources);
    switch (Below(16)) {
    case 0: return column + " + " + Column(sources);
    case 1: return "(" + column + " - 1) * 2";
    case 2: return "coalesce(" + column + ", 0)";
    case 3: return "case when " + column + " > 1 or not " + Column(sources) + " = 2 then 1 else 0 end";
    default: return column;
    }
}

// Needs at least one source. A column may go without its qualifier if a single source in the given
// list has it; beside a derived table s(a, d), a table with a but no d leaves d free to stand
// bare, while a is qualified.
QString TQueryGenerator::Column(const TSources& sources) {
    const TSource& source = sources[Below(static_cast<int>(sources.size()))];
    const QString column = OneOf(source.Columns);
    const bool unique =
        std::ranges::count_if(sources, [&](const TSource& each) { return each.Columns.contains(column); }) == 1;
    return unique && Chance(barePercent_) ? column : source.Name + "." + column;
}

QString TQueryGenerator::Aggregate(const TSources& sources) {
    // Every opening in the list leaves one bracket open, "count(distinct " included, and the final
    // ")" closes it.
    return Chance(25) ? "count(*)"
                      : OneOf({"count(", "count(distinct ", "sum(", "min(", "max("}) + Value(sources) + ")";
}
