#pragma once

#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "tests/support/TestSupport.h"

// An offline query builder, with short ways to reach into its model.
class TModelBench {
public:
    explicit TModelBench(std::unique_ptr<TvqBaseSyntaxProvider> dialect);
    explicit TModelBench(const QString& dialect = "oracle");

    // Into the metadata. The fields are parted by blanks.
    TvqMetadataObject& AddTable(const QString& name, const QString& fields);
    // On one line, with single blanks.
    QString SQL();
    QString Echo(const QString& sql);

    TvqUnionSubQuery& Select(int index = 0) const;
    TvqSelectItem& Row(int index) const;
    // These work on the first SELECT; a column is written "source.field".
    TvqDatasource& Source(const QString& name) const;
    TvqLink& Link(const QString& leftColumn, const QString& rightColumn);
    TvqLink& LinkAt(int index) const;
    std::unique_ptr<TSQLQualifiedName> Name(const QString& text);

    const std::unique_ptr<TvqBaseSyntaxProvider> Dialect;
    TvqQueryBuilder Builder;
};

// Runs the entry of a menu or its sub-menus. False when there is none, or it is disabled.
bool Click(const TvqPopupMenu& menu, const QString& caption);
