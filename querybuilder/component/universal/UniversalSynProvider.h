#pragma once

#include "querybuilder/component/catalog/CatalogSynProvider.h"
#include "querybuilder/component/universal/ServerDescriptors.h"

// One dialect for any server. Its quotes, letter case, capabilities and catalog are those of the server that was chosen
// when databases or objects were last loaded; before that, those of MS SQL Server.
class TvqUniversalSyntaxProvider : public TvqCatalogSyntaxProvider {
public:
    using enum TvqUniversalSyntaxServerType;

    TvqUniversalSyntaxProvider();

    TvqUniversalSyntaxServerType PreferredServer() const { return preferred_->ServerType; }
    void SetPreferredServer(TvqUniversalSyntaxServerType type) { preferred_ = &FindServerDescriptorByServerType(type); }
    const TvqServerDescriptor& CurrentDescriptor() const { return *current_; }
    void DetectServer(TvqBaseSQLContext& context);

    void SetBuiltinFunctionNames(const QStringList& names) { SetSetting(builtinFunctionNames_, names); }

    QString GetDescription() const override { return "Universal Syntax"; }
    const TvqSyntax& GetSyntax() const override;

    TvqIdentCaseSensitivity GetIdentCaseSens() const override { return current_->IdentCaseSens; }
    QString GetQuoteBegin() const override { return current_->QuoteBegin; }
    QString GetQuoteEnd() const override { return current_->QuoteEnd; }
    bool IsSafeUnquotedIdentifier(const QString& name) const override;

    QStringList GetBuiltinFunctionNames() const override { return builtinFunctionNames_; }
    QStringList GetSetOperators() const override { return {"Union", "Union All", "Except", "Intersect"}; }
    bool IsTypeWithoutLength(const QString& typeName) const override;

    bool RequiresNestedJoins() const override { return current_->RequiresNestedJoins; }
    bool SupportsCrossJoin() const override { return current_->SupportsCrossJoin; }
    bool SupportsConditionValues() const override { return current_->SupportsConditionValues; }
    bool SupportsDatabases() const override { return current_->SupportsDatabases; }
    bool SupportsSchemas() const override { return current_->SupportsSchemas; }
    bool RequiresOuterKeyword() const override { return true; }
    bool RequiresAsInExpressionAlias() const override { return true; }

    TvqServerProbe IsSupportConnectedServer(TvqBaseMetadataProvider*) override { return TvqServerProbe::CannotTell; }
    void GetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                        const TSQLQualifiedName* database) override;
    void LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                             const TvqMetadataFilter* filter, const TSQLQualifiedName* database) override;

    // When off, the server is taken to be the preferred one.
    bool AutoDetectServer = true;

protected:
    const TvqServerCatalog& Catalog() const override { return current_->Catalog; }

private:
    void SelectDescriptor(TvqBaseSQLContext& context);

    QStringList builtinFunctionNames_;
    const TvqServerDescriptor* preferred_ = &FindServerDescriptorByServerType(ustMSSQL);
    const TvqServerDescriptor* current_ = preferred_;
};
