#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "querybuilder/ast/Events.h"

struct TastClass;
class TastTokenIdentifier;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;
class TSQLSubQuerySelectExpression;
class TvqBaseMetadataProvider;
class TvqBaseParser;
class TvqBaseSQLContext;
class TvqMetadataContainer;
class TvqMetadataFieldsList;
class TvqMetadataFilter;
class TvqMetadataObject;
class TvqMetadataProcedure;
struct TvqParserOptions;
class TvqSyntax;

// How a server folds the identifiers that are written without quotes.
enum class TvqIdentCaseSensitivity { icsNonSensitive, icsSensitiveUpperCase, icsSensitiveLowerCase };

// What a probe of the connected server found.
enum class TvqServerProbe { Failed, AnotherServer, ThisServer, CannotTell };

// An SQL dialect. The answers given here are those of standard SQL; a dialect overrides the ones in which it differs.
// Wherever a database is passed, null or an empty name means the connection's default database.
class TvqBaseSyntaxProvider {
public:
    TvqBaseSyntaxProvider() = default;
    virtual ~TvqBaseSyntaxProvider();

    virtual void Assign(const TvqBaseSyntaxProvider& source);
    virtual QString GetDescription() const = 0;

    // Parsing
    virtual const TvqSyntax& GetSyntax() const = 0;
    virtual void ConfigureParser(TvqParserOptions&) const {}
    TvqBaseParser CreateParser(TvqBaseSQLContext& context) const;

    // The extender class of a node class or, if inherited, of its nearest ancestor that has one; else null.
    const TastClass* FindExtender(const TastClass& nodeClass, bool inherited = true) const;

    // Identifiers
    virtual TvqIdentCaseSensitivity GetIdentCaseSens() const { return identCaseSens_; }
    void SetIdentCaseSens(TvqIdentCaseSensitivity value);
    bool IsIdentCaseSensitive() const { return GetIdentCaseSens() != TvqIdentCaseSensitivity::icsNonSensitive; }
    bool IsUpperCaseSensitive() const { return GetIdentCaseSens() == TvqIdentCaseSensitivity::icsSensitiveUpperCase; }
    virtual QString GetQuoteBegin() const { return "\""; }
    virtual QString GetQuoteEnd() const { return "\""; }
    // False for a name that the grammar takes as an identifier but that the server reserves or cannot read bare.
    virtual bool IsSafeUnquotedIdentifier(const QString& name) const;
    // The text between the dialect's quotes, with every closing quote inside it doubled.
    QString QuoteIdentifier(const QString& text) const;
    // A string literal that means the text as it stands.
    virtual QString QuoteString(const QString& text) const;

    // The index of the field that a column name means, by its name or else its alternate name; -1 when there is none.
    int FindField(const TSQLQualifiedName& columnName, const TvqMetadataFieldsList& fields) const;
    // How many leading parts of a column name denote the object, defaults left out or not; -1 when they do not.
    int MatchObjectPrefix(const TSQLQualifiedName& columnName, const TSQLQualifiedName& objectName) const;

    // Words. The context remembers the four lists of functions until NotifyChanged.
    virtual QStringList GetAsteriskAggregates() const { return {"Count"}; }
    virtual QStringList GetAggregatesWithoutDistinct() const { return {}; }
    virtual QStringList GetAggregatesWithDistinct() const { return {"Avg", "Count", "Max", "Min", "Sum"}; }
    virtual QStringList GetBuiltinFunctionNames() const { return {}; }
    virtual QStringList GetComparisonOperators() const { return {"=", ">", ">=", "<", "<=", "<>"}; }
    virtual QStringList GetSetOperators() const { return {"Union", "Union All"}; }
    virtual QString GetUpperFunctionName() const { return "upper"; }
    virtual QString WrapTableFunction(const QString& text) const { return text; }
    virtual bool IsPrecisionScaleType(const QString& typeName) const;
    virtual bool IsTypeWithoutLength(const QString&) const { return true; }
    // Hands the clauses that close a whole union, written after its last SELECT, to the SELECT that is now last.
    virtual void MoveUnionClosing(TSQLSubQuerySelectExpression& from, TSQLSubQuerySelectExpression& to) const;

    // Capabilities
    virtual bool SupportsJoinClause() const { return true; }
    virtual bool RequiresNestedJoins() const { return false; }
    virtual bool SupportsOracleOuterJoin() const { return false; }
    virtual bool SupportsStarOuterJoin() const { return false; }
    virtual bool SupportsCrossJoin() const { return true; }
    virtual bool SupportsConditionValues() const { return false; }
    virtual bool SupportsTableAsterisk() const { return true; }
    virtual bool SupportsUnions() const { return true; }
    virtual bool SupportsUnionBrackets() const { return true; }
    virtual bool SupportsDerivedTables() const { return true; }
    virtual bool SupportsNullsOrdering() const { return false; }
    virtual bool SupportsUnionsInSubQueries() const { return true; }
    virtual bool SupportsUnionBracketsInSubQueries() const { return true; }
    virtual bool SupportsDerivedTablesInSubQueries() const { return true; }
    virtual bool SupportsDatabases() const { return true; }
    virtual bool SupportsSchemas() const { return true; }
    virtual bool RequiresEmptyParamBrackets() const { return true; }
    virtual bool RequiresOuterKeyword() const { return false; }
    virtual bool RequiresInnerKeyword() const { return true; }
    virtual bool RequiresAsInExpressionAlias() const { return false; }
    virtual bool RequiresAsInObjectAlias() const { return false; }

    // Queries that give an object's columns and no rows. Empty fields mean all of them.
    virtual QString GetFieldsQuery(const QString& fields, const QString& objectText) const;
    virtual QString GetProcedureFieldsQuery(const QString& fields, const QString& objectName,
                                            const QString& params) const;

    // The catalog. Unless a dialect has queries of its own, these ask the context's metadata provider.
    virtual TvqServerProbe IsSupportConnectedServer(TvqBaseMetadataProvider*) { return TvqServerProbe::CannotTell; }
    virtual std::unique_ptr<TSQLQualifiedName> GetDefaultDatabaseName(TvqBaseSQLContext& context);
    virtual void GetDefaultSchemaNames(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names);
    // The schema whose objects everyone sees by their bare names; null when the server has none.
    virtual std::unique_ptr<TastTokenIdentifier> GetPublicSchemaName(TvqBaseSQLContext& context) const;
    virtual void GetDatabasesList(TvqBaseSQLContext& context, TSQLQualifiedNamesList& names);
    virtual void GetSchemasList(TvqBaseSQLContext& context, TSQLIdentifiersCollection& names,
                                const TSQLQualifiedName* database);
    virtual void LoadMetadataObjects(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                     const TvqMetadataFilter* filter, const TSQLQualifiedName* database);
    virtual void LoadMetadataRelations(TvqBaseSQLContext& context, TvqMetadataContainer& container,
                                       const TvqMetadataFilter* filter, const TSQLQualifiedName* database);
    virtual void LoadCustomAggregates(TvqBaseSQLContext&, TvqMetadataContainer&, const TSQLQualifiedName*) {}
    virtual void LoadSQLFields(TvqBaseSQLContext& context, const QString& sql, TvqMetadataFieldsList& fields);
    // Loads a table, view, procedure or synonym: first by the two hooks below, then by the metadata provider.
    void LoadObjectMetadata(TvqBaseSQLContext& context, TvqMetadataObject& object);
    virtual void LoadObjectFields(TvqBaseSQLContext&, TvqMetadataObject&) {}
    virtual void LoadProcedureParameters(TvqBaseSQLContext&, TvqMetadataProcedure&) {}

    // To be called when a setting changes that parsing, writing or comparing depends on.
    void NotifyChanged() { ChangeEvent.Notify(); }

    bool DenyIntoClause = false;
    TvqNotificationEvent ChangeEvent;
    TvqNotificationEvent DestroyEvent;

protected:
    // For a dialect's constructor. A second extender for one node class raises.
    void RegisterExtender(const TastClass& nodeClass, const TastClass& extenderClass);
    template <typename Node, typename Extender>
    void RegisterExtender() {
        RegisterExtender(Node::Class, Extender::Class);
    }

    // For the setter of a dialect's own setting.
    template <typename T>
    void SetSetting(T& setting, const T& value) {
        if (setting == value)
            return;
        setting = value;
        NotifyChanged();
    }

private:
    struct TExtenderEntry {
        const TastClass* NodeClass;
        const TastClass* ExtenderClass;
    };

    std::vector<TExtenderEntry> extenders_;
    TvqIdentCaseSensitivity identCaseSens_ = TvqIdentCaseSensitivity::icsSensitiveUpperCase;
};
