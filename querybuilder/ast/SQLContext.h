#pragma once

#include <array>
#include <memory>

#include <QString>

#include "querybuilder/ast/Events.h"
#include "querybuilder/ast/UpdatablePersistent.h"

class TastNode;
class TastTokenIdentifier;
class TSQLBuilder;
class TSQLExpressionItem;
class TSQLFromObject;
class TSQLFromSource;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TvqBaseMetadataProvider;
class TvqBaseParser;
class TvqBaseSyntaxProvider;
class TvqMetadataContainer;
class TvqMetadataFieldsList;

// What every syntax node and metadata object needs at hand: the dialect, the metadata, builders for one-line texts, the
// parse entry points and the dialect's rules for names. It owns neither the providers nor the container, and must
// outlive its nodes.
class TvqBaseSQLContext : public TvqUpdatablePersistent {
public:
    explicit TvqBaseSQLContext(TvqUpdatablePersistent* owner = nullptr);
    ~TvqBaseSQLContext() override;

    // Takes the providers and the builders' settings, not the container.
    void Assign(const TvqBaseSQLContext& source);

    TvqBaseSyntaxProvider* SyntaxProvider() const { return syntaxProvider_; }
    TvqBaseMetadataProvider* MetadataProvider() const { return metadataProvider_; }
    TvqMetadataContainer* MetadataContainer() const;
    void SetSyntaxProvider(TvqBaseSyntaxProvider* provider);
    void SetMetadataProvider(TvqBaseMetadataProvider* provider);
    void SetMetadataContainer(TvqMetadataContainer* container);
    // These raise when there is none.
    TvqBaseSyntaxProvider& RequireSyntaxProvider() const;
    TvqBaseMetadataProvider& RequireMetadataProvider() const;

    TSQLBuilder& PlainBuilder() const { return *builders_[0]; }
    TSQLBuilder& QuoteAllBuilder() const { return *builders_[1]; }
    TSQLBuilder& NoQuoteBuilder() const { return *builders_[2]; }
    // For text that goes to the server: real names, virtual fields and objects expanded.
    TSQLBuilder& ServerBuilder() const { return *builders_[3]; }
    TSQLBuilder& ServerNoQuoteBuilder() const { return *builders_[4]; }
    // For captions.
    TSQLBuilder& DisplayBuilder() const { return *builders_[5]; }
    const std::array<std::unique_ptr<TSQLBuilder>, 6>& Builders() const { return builders_; }

    // These raise EvqSQLError.
    std::unique_ptr<TSQLSelectStatement> ParseSelectStatement(const QString& text);
    std::unique_ptr<TSQLFromSource> ParseFromObject(const QString& text);
    std::unique_ptr<TSQLExpressionItem> ParseExpression(const QString& text);
    // These give null for a text that they cannot read.
    std::unique_ptr<TSQLSelectItem> ParseSelectItem(const QString& text);
    std::unique_ptr<TSQLExpressionItem> ParseCondition(const QString& text, bool requireLeftOperand = true,
                                                       bool operandIsCondition = false);
    std::unique_ptr<TSQLQualifiedName> ParseObjectNameText(const QString& text);
    std::unique_ptr<TastTokenIdentifier> ParseIdentifierText(const QString& text);
    // As the two above; a text that cannot be read as it stands is taken as one quoted name.
    std::unique_ptr<TSQLQualifiedName> ParseObjectName(const QString& text);
    std::unique_ptr<TastTokenIdentifier> ParseIdentifier(const QString& text);

    // The text by which the dialect tells this identifier from others.
    QString NormalizedText(const TastTokenIdentifier& identifier) const;
    int CompareIdentifiers(const TastTokenIdentifier& a, const TastTokenIdentifier& b) const;
    int CompareNameParts(const TastNode& a, const TastNode& b) const;
    int CompareQualifiedNames(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const;
    // A bound name counts with the parts of what it is bound to.
    int CompareFullNames(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const;
    bool SameIdentifier(const TastTokenIdentifier& a, const TastTokenIdentifier& b) const;
    bool SameQualifiedName(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const;
    // Null equals a name without parts.
    bool SameQualifiedName(const TSQLQualifiedName* a, const TSQLQualifiedName* b) const;
    bool SameFullName(const TSQLQualifiedName* a, const TSQLQualifiedName* b) const;

    // Copies of the parts of an object name; null where it has none.
    std::unique_ptr<TSQLQualifiedName> GetDatabasePart(const TSQLQualifiedName& objectName);
    std::unique_ptr<TastTokenIdentifier> GetSchemaPart(const TSQLQualifiedName& objectName);
    std::unique_ptr<TastTokenIdentifier> GetNamePart(const TSQLQualifiedName& objectName);
    // Whether the server reads the text as one identifier without quotes. False without a syntax provider.
    bool IsPlainIdentifier(const QString& text);

    bool IsStarAggregate(const TSQLQualifiedName& name);
    bool IsAggregateWithoutDistinct(const TSQLQualifiedName& name);
    bool IsAggregateFunction(const TSQLQualifiedName& name);
    bool IsBuiltinFunction(const TSQLQualifiedName& name);
    bool IsCustomAggregate(const TSQLQualifiedName& name) const;
    // Gives the name of a built-in function the dialect's spelling.
    void NormalizeFunctionName(TSQLQualifiedName& name);
    // Gives the name of an aggregate the dialect's spelling, or the full name of the custom aggregate that it means.
    void NormalizeAggregateName(TSQLQualifiedName& name);

    void LoadSQLFields(const QString& sql, TvqMetadataFieldsList& fields);
    // Whether there is a metadata provider and it runs SQL.
    bool CanExecSQL() const;
    bool IsObjectAccessible(const QString& objectText) const;

    std::unique_ptr<TSQLFromObject> CreateFromObject(const TSQLQualifiedName* name,
                                                     const TastTokenIdentifier* alias = nullptr);

    // Fires after the dialect or one of its settings changed, before the context's own subscribers are told.
    TvqNotificationEvent NodesEvent;

protected:
    void NotifyUpdate() override;

private:
    struct TDialectCache;

    TDialectCache& DialectCache();
    TvqBaseParser CreateParser();
    void SyntaxProviderChanged();

    TvqBaseSyntaxProvider* syntaxProvider_ = nullptr;
    TvqBaseMetadataProvider* metadataProvider_ = nullptr;
    TWeakRef<TvqMetadataContainer> metadataContainer_;
    std::array<std::unique_ptr<TSQLBuilder>, 6> builders_;
    std::unique_ptr<TDialectCache> dialectCache_;
    bool constructed_ = false;
    bool providerChanged_ = false;
    TvqSubscription syntaxProviderChange_;
    TvqSubscription syntaxProviderDestroy_;
    TvqSubscription metadataProviderDestroy_;
};
