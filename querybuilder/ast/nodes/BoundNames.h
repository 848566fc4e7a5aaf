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

protected:
    // The alias or the object name that stands before this name's own parts; null when nothing does.
    const TastNode* GetQualifier() const;
};

// The name of a table, view or function in FROM, or a qualifier that refers to one.
class TSQLDatabaseObject : public TSQLBoundName {
    AST_NODE(TSQLDatabaseObject, TSQLBoundName);

    // The name's own parts, less the default database and schema where the builder allows and the meaning stays.
    void BuildSkippingPrefix(TSQLWriter out) const;
    void BuildNameParts(TSQLWriter out) const override;
    void DoBuildSQL(TSQLWriter out) const override;
    void Unbind() override;

private:
    int CountPartsWithoutDefaults(TvqObjectPrefixSkipping skipping) const;
    bool MeansTheSame(int partCount, const TSQLBuilder& builder) const;
};

// A reference to a column.
class TSQLObjectColumn : public TSQLBoundName {
    AST_NODE(TSQLObjectColumn, TSQLBoundName, OuterJoinMark, MetadataField);

    // Keeps a copy of the field; null drops it.
    void SetMetadataField(const TvqMetadataField* field);
    // Whether this is a calculated field that the builder writes as its expression.
    bool IsExpandedBy(const TSQLBuilder& builder) const;
    // Writes that expression; unless it stands alone, in brackets where an operator next to it could split it.
    void BuildExpansion(TSQLWriter out, bool standsAlone) const;

    void BuildNameParts(TSQLWriter out) const override;
    void DoBuildSQL(TSQLWriter out) const override;
    int CalcStatistics() override;

    bool OuterJoinMark = false;  // "(+)"
    std::shared_ptr<const TvqMetadataField> MetadataField;
};
