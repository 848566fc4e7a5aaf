/*
 * Copies layout settings from one format object to another, value by value; a select format passes
 * its nested formats to their own Assign, so those objects stay in place with their owners.
 */
#include "querybuilder/ast/text/SQLFormats.h"

void TSQLBuilderItemsListFormat::Assign(const TSQLBuilderItemsListFormat& source) {
    NewLineAfterItem = source.NewLineAfterItem;
}

void TSQLBuilderConditionFormat::Assign(const TSQLBuilderConditionFormat& source) {
    Update([&] {
        NewLineAfter = source.NewLineAfter;
        IndentNestedConditions = source.IndentNestedConditions;
    });
}

void TSQLBuilderFromClauseFormat::Assign(const TSQLBuilderFromClauseFormat& source) {
    Update([&] {
        NewLineAfterDatasource = source.NewLineAfterDatasource;
        NewLineAfterJoin = source.NewLineAfterJoin;
    });
}

void TSQLBuilderSelectFormat::Assign(const TSQLBuilderSelectFormat& source) {
    // Some of the nested calls open an Update inside this one, so Update has to bear nesting.
    Update([&] {
        IndentGlobal = source.IndentGlobal;
        MainPartsFromNewLine = source.MainPartsFromNewLine;
        IndentInPart = source.IndentInPart;
        NewLineAfterPartKeywords = source.NewLineAfterPartKeywords;
        SelectListFormat.Assign(source.SelectListFormat);
        // The join condition format is not carried over by this call, so it can still differ from
        // the source's afterwards.
        FromClauseFormat.Assign(source.FromClauseFormat);
        WhereFormat.Assign(source.WhereFormat);
        GroupByFormat.Assign(source.GroupByFormat);
        HavingFormat.Assign(source.HavingFormat);
        OrderByFormat.Assign(source.OrderByFormat);
    });
}
