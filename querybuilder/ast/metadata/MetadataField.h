#pragma once

#include <QString>

#include "platform/db/FieldType.h"
#include "querybuilder/ast/metadata/MetadataBase.h"

class TastToken;
struct TColumn;
class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLQualifiedName;
class TvqStatsColumns;
class TvqStatsObjects;

// What fields and procedure parameters have in common.
struct TvqMetadataValueInfo {
    QString AltName;
    QString ShortDescription;
    QString LongDescription;
    TFieldType FieldType = TFieldType::ftUnknown;
    int Size = 0;
    int Precision = 0;
    int Scale = 0;
};

// A column of a database object or of a derived table; with an expression, a calculated one.
class TvqMetadataField : public TvqMetadataBase, public TvqMetadataValueInfo {
public:
    TvqMetadataField(TvqUpdatablePersistent* owner, TvqBaseSQLContext& context);
    ~TvqMetadataField() override;

    void Assign(const TvqMetadataField& source);
    void Assign(const TColumn& definition);

    const TSQLQualifiedName& Name() const { return *name_; }
    QString GetNameStr() const;
    QString GetNameStrNotQuoted() const;
    void SetName(const TSQLQualifiedName& name);
    // Parses the text; raises when it is no name.
    void SetNameStr(const QString& text);
    void SetNameFromToken(const TastToken& token);
    void SetNameFromAlias(const TSQLAliasExpression& alias);

    const QString& Expression() const { return expression_; }
    const TSQLExpressionItem* ExpressionAST() const { return expressionAST_.get(); }
    // Raises EvqSQLError, and then changes nothing.
    void SetExpression(const QString& text);
    bool IsVirtualCalculatedField() const { return expressionAST_ != nullptr; }

    // The objects and columns that the field stands for in a query's statistics.
    TvqStatsObjects& StatsObjects() const { return *statsObjects_; }
    TvqStatsColumns& StatsColumns() const { return *statsColumns_; }

    QString FieldTypeName;
    bool PrimaryKey = false;
    bool Nullable = true;
    bool ReadOnly = false;

private:
    std::unique_ptr<TSQLQualifiedName> name_;
    QString expression_;
    std::unique_ptr<TSQLExpressionItem> expressionAST_;
    std::unique_ptr<TvqStatsObjects> statsObjects_;
    std::unique_ptr<TvqStatsColumns> statsColumns_;
};

class TvqMetadataFieldsList : public TvqMetadataLoadedCollection<TvqMetadataField> {
public:
    using TvqMetadataLoadedCollection::TvqMetadataLoadedCollection;

    TvqMetadataField& GetField(int index) const { return GetItem(index); }

    TvqMetadataField& AddField(const TSQLQualifiedName& name, TFieldType fieldType = TFieldType::ftUnknown,
                               int size = 0, bool nullable = true, bool readOnly = false);
    // Parses the text; raises when it is no name.
    TvqMetadataField& AddFieldByText(const QString& text);
    TvqMetadataField& AddFieldFromToken(const TastToken& token);
    TvqMetadataField& AddFieldFromDef(const TColumn& definition);

    // -1 when there is no such field.
    int IndexOfName(const TSQLQualifiedName& name) const;
    int IndexOfNameStr(const QString& text) const;
};
