#pragma once

#include "querybuilder/ast/UpdatablePersistent.h"

enum class TvqKeywordFormat { vkfFirstUpper, vkfUpperCase, vkfLowerCase };
enum class TvqIdentQuotation { icNone, icIfNeed, icAll };
// Which qualifiers of an object name are left out when they equal the metadata container's defaults.
enum class TvqObjectPrefixSkipping { opsSkipAll, opsSkipDatabase, opsSkipNone };
// For a keyword that may be left out; skDontCare writes it where the parsed text had it.
enum class TvqSkipKeywordMode { skDontCare, skSkipIfPossible, skPrintAlways };
// Which logical operators of a condition end their line.
enum class TSQLBuilderConditionFormatNL { nlNone, nlTopmostOr, nlTopmostLogical, nlAllLogical };

// The layout of a select, GROUP BY or ORDER BY list.
class TSQLBuilderItemsListFormat : public TvqUpdatablePersistent {
public:
    using TvqUpdatablePersistent::TvqUpdatablePersistent;

    void Assign(const TSQLBuilderItemsListFormat& source);

    TvqProperty<bool> NewLineAfterItem{this, false};
};

// The layout of a WHERE, HAVING or ON condition.
class TSQLBuilderConditionFormat : public TvqUpdatablePersistent {
public:
    using TvqUpdatablePersistent::TvqUpdatablePersistent;

    void Assign(const TSQLBuilderConditionFormat& source);

    TvqProperty<TSQLBuilderConditionFormatNL> NewLineAfter{this, TSQLBuilderConditionFormatNL::nlTopmostOr};
    TvqProperty<int> IndentNestedConditions{this, 2};
};

// The layout of a FROM clause.
class TSQLBuilderFromClauseFormat : public TvqUpdatablePersistent {
public:
    using TvqUpdatablePersistent::TvqUpdatablePersistent;

    // Leaves JoinConditionFormat as it is.
    void Assign(const TSQLBuilderFromClauseFormat& source);

    TvqProperty<bool> NewLineAfterDatasource{this, false};
    TvqProperty<bool> NewLineAfterJoin{this, true};
    TSQLBuilderConditionFormat JoinConditionFormat{this};
};

// The layout of one SELECT statement.
class TSQLBuilderSelectFormat : public TvqUpdatablePersistent {
public:
    using TvqUpdatablePersistent::TvqUpdatablePersistent;

    void Assign(const TSQLBuilderSelectFormat& source);

    TvqProperty<int> IndentGlobal{this, 0};
    TvqProperty<bool> MainPartsFromNewLine{this, true};
    TvqProperty<int> IndentInPart{this, 2};
    TvqProperty<bool> NewLineAfterPartKeywords{this, false};
    TSQLBuilderItemsListFormat SelectListFormat{this};
    TSQLBuilderFromClauseFormat FromClauseFormat{this};
    TSQLBuilderConditionFormat WhereFormat{this};
    TSQLBuilderItemsListFormat GroupByFormat{this};
    TSQLBuilderConditionFormat HavingFormat{this};
    TSQLBuilderItemsListFormat OrderByFormat{this};
};
