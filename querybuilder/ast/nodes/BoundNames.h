#pragma once

#include "querybuilder/ast/nodes/QualifiedName.h"

class TvqMetadataField;

// A name that can be bound to a FROM source. While bound it holds no qualifier but writes the source's reference, so
// that a new alias changes every use at once.
class TSQLBoundName : public TSQLQualifiedName {
    AST_NODE(TSQLBoundName, TSQLQualifiedName, BoundSource);

    TSQLFromSource* GetBoundSource() const override;
    void Unbind() override;
    void GetFullNameParts(std::vector<const TastNode*>& list) const override;
    int CalcStatistics() override;

    TWeakRef<TSQLFromSource> BoundSource;

private:
    // The bound source, unless this is its own name.
    TSQLFromSource* QualifyingSource() const;
};

// The name of a table, view or function in FROM, or a qualifier that refers to one.
class TSQLDatabaseObject : public TSQLBoundName {
    AST_NODE(TSQLDatabaseObject, TSQLBoundName);

    // The name's own parts, less the default database and schema where the builder allows and the meaning stays.
    void BuildSkippingPrefix(TSQLWriter out) const;
    void BuildNameParts(TSQLWriter out) const override;
    void DoBuildSQL(TSQLWriter out) const override;
};

// A reference to a column.
class TSQLObjectColumn : public TSQLBoundName {
    AST_NODE(TSQLObjectColumn, TSQLBoundName, OuterJoinMark, MetadataField);

    // Keeps a copy of the field; null drops it.
    void SetMetadataField(const TvqMetadataField* field);
    // The expression of a calculated field, bound to the column's source; null unless the builder expands this column.
    std::unique_ptr<TSQLExpressionItem> CreateExpansion(const TSQLBuilder& builder) const;
    // Writes the expansion, in brackets where an operator next to it could split it.
    void BuildExpansion(TSQLWriter out, const TSQLExpressionItem& expansion, bool standsAlone) const;

    void BuildNameParts(TSQLWriter out) const override;
    void DoBuildSQL(TSQLWriter out) const override;
    int CalcStatistics() override;

    bool OuterJoinMark = false;  // "(+)"
    std::shared_ptr<const TvqMetadataField> MetadataField;
};
