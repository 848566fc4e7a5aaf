#include "querybuilder/ast/SQLContext.h"

#include <QHash>

#include "platform/db/DataSet.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/metadata/MetadataProvider.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/parsing/BaseParser.h"
#include "querybuilder/ast/parsing/SQLError.h"
#include "querybuilder/ast/text/SQLBuilder.h"

namespace {

// The names of some functions of a dialect.
class TFunctionNames {
public:
    explicit TFunctionNames(const QStringList& names) {
        for (const QString& name : names) {
            if (!spellings_.contains(name.toUpper()))
                spellings_.insert(name.toUpper(), name);
        }
    }

    // The dialect's spelling, or an empty text. A quoted name in another case than the server's is a user's function.
    QString Find(const TSQLQualifiedName& name) const {
        if (name.GetCount() != 1 || name.LinkPart)
            return {};
        const QString spelling = spellings_.value(name.GetItem(0).Text.toUpper());
        const TastTokenIdentifier* identifier = name.AsIdentifier();
        TvqBaseSQLContext& context = name.Context();
        const bool same = !identifier || context.SameIdentifier(*identifier, {context, spelling, false});
        return same ? spelling : QString();
    }

    bool Contains(const TSQLQualifiedName& name) const { return !Find(name).isEmpty(); }

private:
    QHash<QString, QString> spellings_;
};

template <typename Node>
std::unique_ptr<Node> ParseOrRaise(TvqBaseParser parser, std::unique_ptr<Node> (TvqBaseParser::*parse)(const QString&),
                                   const QString& text, const QString& message) {
    std::unique_ptr<Node> node = (parser.*parse)(text);
    if (!node)
        throw parser.Error(message);
    return node;
}

int PartCount(const TSQLQualifiedName& name) {
    return name.GetCount() + (name.LinkPart ? 1 : 0);
}

// From the name itself outwards; the link comes last.
const TastNode& Part(const TSQLQualifiedName& name, int index) {
    return index < name.GetCount() ? name.GetItem(index) : *name.LinkPart;
}

QString TextOf(const TastNode& part) {
    const auto* token = NodeAs<TastToken>(&part);
    return token ? token->Text : part.GetUnquotedSQL();
}

// Whether the texts differ, before either leaves ASCII, in a way that no change of letter case can undo.
bool DifferAsAscii(QStringView a, QStringView b) {
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if ((a[i].unicode() | b[i].unicode()) > 0x7F)
            return false;
        if ((a[i].unicode() | 0x20) != (b[i].unicode() | 0x20))
            return true;
    }
    return a.size() != b.size();
}

std::unique_ptr<TastTokenIdentifier> CopyPart(TvqBaseSQLContext& context, const TSQLQualifiedName& name, int index) {
    if (index >= name.GetCount())
        return nullptr;
    auto identifier = std::make_unique<TastTokenIdentifier>(context);
    identifier->Assign(name.GetItem(index));
    return identifier;
}

}  // namespace

// What is asked of the dialect for every name that is written or every call that is read.
struct TvqBaseSQLContext::TDialectCache {
    TvqBaseParser Parser;
    TFunctionNames AsteriskAggregates;
    TFunctionNames AggregatesWithoutDistinct;
    TFunctionNames AggregatesWithDistinct;
    TFunctionNames BuiltinFunctions;
    QHash<QString, bool> IsIdentifier;
};

TvqBaseSQLContext::TvqBaseSQLContext(TvqUpdatablePersistent* owner) : TvqUpdatablePersistent(owner) {
    // The builders report to the context, whose owner must not hear of them before it is constructed itself.
    BeginUpdate();
    for (auto& builder : builders_) {
        builder = std::make_unique<TSQLBuilderFast>(this);
        builder->ParenthesizeANDGroups = false;
    }
    QuoteAllBuilder().QuoteIdentifiers = TvqIdentQuotation::icAll;
    for (TSQLBuilder* builder : {&NoQuoteBuilder(), &ServerNoQuoteBuilder(), &DisplayBuilder()})
        builder->QuoteIdentifiers = TvqIdentQuotation::icNone;
    for (TSQLBuilder* builder : {&ServerBuilder(), &ServerNoQuoteBuilder()}) {
        builder->UseAltNames = false;
        builder->ExpandVirtualFields = true;
        builder->ExpandVirtualObjects = true;
    }
    EndUpdate();
    constructed_ = true;
}

TvqBaseSQLContext::~TvqBaseSQLContext() = default;

void TvqBaseSQLContext::Assign(const TvqBaseSQLContext& source) {
    Update([&] {
        SetSyntaxProvider(source.syntaxProvider_);
        SetMetadataProvider(source.metadataProvider_);
        for (size_t i = 0; i < builders_.size(); ++i)
            builders_[i]->Assign(*source.builders_[i]);
    });
}

void TvqBaseSQLContext::SetSyntaxProvider(TvqBaseSyntaxProvider* provider) {
    if (std::exchange(syntaxProvider_, provider) == provider)
        return;
    syntaxProviderChange_.Remove();
    syntaxProviderDestroy_.Remove();
    if (provider) {
        syntaxProviderChange_ = provider->ChangeEvent.AddHandler([this] { SyntaxProviderChanged(); });
        syntaxProviderDestroy_ = provider->DestroyEvent.AddHandler([this] { SetSyntaxProvider(nullptr); });
    }
    SyntaxProviderChanged();
}

void TvqBaseSQLContext::SetMetadataProvider(TvqBaseMetadataProvider* provider) {
    if (std::exchange(metadataProvider_, provider) == provider)
        return;
    metadataProviderDestroy_.Remove();
    if (provider)
        metadataProviderDestroy_ = provider->DestroyEvent.AddHandler([this] { SetMetadataProvider(nullptr); });
    Changed();
}

TvqMetadataContainer* TvqBaseSQLContext::MetadataContainer() const {
    return metadataContainer_.Get();
}

void TvqBaseSQLContext::SetMetadataContainer(TvqMetadataContainer* container) {
    if (metadataContainer_ == container)
        return;
    metadataContainer_ = container;
    Changed();
}

TvqBaseSyntaxProvider& TvqBaseSQLContext::RequireSyntaxProvider() const {
    if (!syntaxProvider_)
        throw Exception(Localized("vqQBNoSyntaxProvider", "Syntax provider is not specified"));
    return *syntaxProvider_;
}

TvqBaseMetadataProvider& TvqBaseSQLContext::RequireMetadataProvider() const {
    if (!metadataProvider_)
        throw Exception(Localized("vqQBNoMetadataProvider", "Metadata provider is not specified"));
    return *metadataProvider_;
}

void TvqBaseSQLContext::SyntaxProviderChanged() {
    dialectCache_.reset();
    providerChanged_ = true;
    Changed();
}

void TvqBaseSQLContext::NotifyUpdate() {
    if (std::exchange(providerChanged_, false))
        NodesEvent.Notify();
    if (constructed_)
        TvqUpdatablePersistent::NotifyUpdate();
}

TvqBaseSQLContext::TDialectCache& TvqBaseSQLContext::DialectCache() {
    if (!dialectCache_) {
        const TvqBaseSyntaxProvider& provider = RequireSyntaxProvider();
        dialectCache_ = std::make_unique<TDialectCache>(TDialectCache{
            CreateParser(), TFunctionNames(provider.GetAsteriskAggregates()),
            TFunctionNames(provider.GetAggregatesWithoutDistinct()),
            TFunctionNames(provider.GetAggregatesWithDistinct()), TFunctionNames(provider.GetBuiltinFunctionNames())});
    }
    return *dialectCache_;
}

TvqBaseParser TvqBaseSQLContext::CreateParser() {
    return RequireSyntaxProvider().CreateParser(*this);
}

std::unique_ptr<TSQLSelectStatement> TvqBaseSQLContext::ParseSelectStatement(const QString& text) {
    return ParseOrRaise(CreateParser(), &TvqBaseParser::ParseSelectStatement, text,
                        Localized("vqQBBadSelectStatement", "Invalid SELECT statement."));
}

std::unique_ptr<TSQLFromSource> TvqBaseSQLContext::ParseFromObject(const QString& text) {
    return ParseOrRaise(CreateParser(), &TvqBaseParser::ParseFromSource, text,
                        Localized("vqQBBadFromObjectExpression", "Invalid FROM object expression"));
}

std::unique_ptr<TSQLExpressionItem> TvqBaseSQLContext::ParseExpression(const QString& text) {
    return ParseOrRaise(CreateParser(), &TvqBaseParser::ParseExpression, text, "Bad expression");
}

std::unique_ptr<TSQLSelectItem> TvqBaseSQLContext::ParseSelectItem(const QString& text) {
    return CreateParser().ParseSelectItem(text);
}

std::unique_ptr<TSQLExpressionItem> TvqBaseSQLContext::ParseCondition(const QString& text, bool requireLeftOperand,
                                                                      bool operandIsCondition) {
    TvqBaseParser parser = CreateParser();
    parser.Options.RequireLeftOperand = requireLeftOperand;
    parser.Options.OperandIsCondition = operandIsCondition;
    return parser.ParseCondition(text);
}

std::unique_ptr<TSQLQualifiedName> TvqBaseSQLContext::ParseObjectNameText(const QString& text) {
    if (text.isEmpty())
        return nullptr;
    if (syntaxProvider_)
        return CreateParser().ParseObjectName(text);
    auto name = std::make_unique<TSQLQualifiedName>(*this);
    name->AppendIdentifier(text, false);
    return name;
}

std::unique_ptr<TastTokenIdentifier> TvqBaseSQLContext::ParseIdentifierText(const QString& text) {
    if (text.isEmpty())
        return nullptr;
    if (syntaxProvider_)
        return CreateParser().ParseIdentifier(text);
    return std::make_unique<TastTokenIdentifier>(*this, text, false);
}

std::unique_ptr<TSQLQualifiedName> TvqBaseSQLContext::ParseObjectName(const QString& text) {
    auto name = ParseObjectNameText(text);
    return name || text.isEmpty() ? std::move(name) : ParseObjectNameText(syntaxProvider_->QuoteIdentifier(text));
}

std::unique_ptr<TastTokenIdentifier> TvqBaseSQLContext::ParseIdentifier(const QString& text) {
    auto name = ParseIdentifierText(text);
    return name || text.isEmpty() ? std::move(name) : ParseIdentifierText(syntaxProvider_->QuoteIdentifier(text));
}

QString TvqBaseSQLContext::NormalizedText(const TastTokenIdentifier& identifier) const {
    using enum TvqIdentCaseSensitivity;
    const auto folding = syntaxProvider_ ? syntaxProvider_->GetIdentCaseSens() : icsSensitiveUpperCase;
    if (identifier.CaseSensitive && folding != icsNonSensitive)
        return identifier.Text;
    return folding == icsSensitiveLowerCase ? identifier.Text.toLower() : identifier.Text.toUpper();
}

int TvqBaseSQLContext::CompareIdentifiers(const TastTokenIdentifier& a, const TastTokenIdentifier& b) const {
    return NormalizedText(a).compare(NormalizedText(b));
}

int TvqBaseSQLContext::CompareNameParts(const TastNode& a, const TastNode& b) const {
    const auto* identifierA = NodeAs<TastTokenIdentifier>(&a);
    const auto* identifierB = NodeAs<TastTokenIdentifier>(&b);
    if (identifierA && identifierB)
        return CompareIdentifiers(*identifierA, *identifierB);
    return TextOf(a).compare(TextOf(b), Qt::CaseInsensitive);
}

int TvqBaseSQLContext::CompareQualifiedNames(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const {
    int order = std::clamp(PartCount(a) - PartCount(b), -1, 1);
    for (int i = 0; order == 0 && i < PartCount(a); ++i)
        order = CompareNameParts(Part(a, i), Part(b, i));
    // s.t is not t@s
    return order != 0 ? order : a.GetCount() - b.GetCount();
}

int TvqBaseSQLContext::CompareFullNames(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const {
    std::vector<const TastNode*> partsA;
    std::vector<const TastNode*> partsB;
    a.GetFullNameParts(partsA);
    b.GetFullNameParts(partsB);
    if (partsA.size() != partsB.size())
        return partsA.size() < partsB.size() ? -1 : 1;
    int order = 0;
    for (size_t i = partsA.size(); order == 0 && i-- > 0;)
        order = CompareNameParts(*partsA[i], *partsB[i]);
    return order;
}

bool TvqBaseSQLContext::SameIdentifier(const TastTokenIdentifier& a, const TastTokenIdentifier& b) const {
    return CompareIdentifiers(a, b) == 0;
}

bool TvqBaseSQLContext::SameQualifiedName(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const {
    // Most names that are compared differ in more than case, which shows without folding them.
    if (a.GetCount() > 0 && b.GetCount() > 0 && DifferAsAscii(a.GetItem(0).Text, b.GetItem(0).Text))
        return false;
    return CompareQualifiedNames(a, b) == 0;
}

bool TvqBaseSQLContext::SameQualifiedName(const TSQLQualifiedName* a, const TSQLQualifiedName* b) const {
    return a && b ? SameQualifiedName(*a, *b) : IsQualifiedNameEmpty(a) && IsQualifiedNameEmpty(b);
}

bool TvqBaseSQLContext::SameFullName(const TSQLQualifiedName* a, const TSQLQualifiedName* b) const {
    return a == b || (a && b && CompareFullNames(*a, *b) == 0);
}

std::unique_ptr<TSQLQualifiedName> TvqBaseSQLContext::GetDatabasePart(const TSQLQualifiedName& objectName) {
    const int first = !syntaxProvider_ || syntaxProvider_->SupportsSchemas() ? 2 : 1;
    if (objectName.GetCount() <= first)
        return nullptr;
    auto database = std::make_unique<TSQLQualifiedName>(*this);
    for (int i = first; i < objectName.GetCount(); ++i)
        database->PrependPart(CloneNode(objectName.GetItem(i), *this));
    return database;
}

std::unique_ptr<TastTokenIdentifier> TvqBaseSQLContext::GetSchemaPart(const TSQLQualifiedName& objectName) {
    return RequireSyntaxProvider().SupportsSchemas() ? CopyPart(*this, objectName, 1) : nullptr;
}

std::unique_ptr<TastTokenIdentifier> TvqBaseSQLContext::GetNamePart(const TSQLQualifiedName& objectName) {
    return CopyPart(*this, objectName, 0);
}

bool TvqBaseSQLContext::IsPlainIdentifier(const QString& text) {
    if (!syntaxProvider_ || text.isEmpty() || text.startsWith(syntaxProvider_->GetQuoteBegin()))
        return false;
    TDialectCache& cache = DialectCache();
    auto known = cache.IsIdentifier.constFind(text);
    if (known == cache.IsIdentifier.cend())
        known = cache.IsIdentifier.insert(text, cache.Parser.IsIdentifier(text));
    return *known && syntaxProvider_->IsSafeUnquotedIdentifier(text);
}

bool TvqBaseSQLContext::IsStarAggregate(const TSQLQualifiedName& name) {
    return syntaxProvider_ && DialectCache().AsteriskAggregates.Contains(name);
}

bool TvqBaseSQLContext::IsAggregateWithoutDistinct(const TSQLQualifiedName& name) {
    return syntaxProvider_ && DialectCache().AggregatesWithoutDistinct.Contains(name);
}

bool TvqBaseSQLContext::IsAggregateFunction(const TSQLQualifiedName& name) {
    return syntaxProvider_ && DialectCache().AggregatesWithDistinct.Contains(name);
}

bool TvqBaseSQLContext::IsBuiltinFunction(const TSQLQualifiedName& name) {
    return syntaxProvider_ && DialectCache().BuiltinFunctions.Contains(name);
}

bool TvqBaseSQLContext::IsCustomAggregate(const TSQLQualifiedName& name) const {
    return metadataContainer_ && metadataContainer_->FindCustomAggregate(name);
}

void TvqBaseSQLContext::NormalizeFunctionName(TSQLQualifiedName& name) {
    const QString spelling = DialectCache().BuiltinFunctions.Find(name);
    if (spelling.isEmpty())
        return;
    name.Clear();
    name.AppendPart(std::make_unique<TastTokenBuiltin>(*this, spelling));
}

void TvqBaseSQLContext::NormalizeAggregateName(TSQLQualifiedName& name) {
    const TDialectCache& cache = DialectCache();
    for (const TFunctionNames* names :
         {&cache.AsteriskAggregates, &cache.AggregatesWithoutDistinct, &cache.AggregatesWithDistinct}) {
        if (const QString spelling = names->Find(name); !spelling.isEmpty()) {
            name.Clear();
            name.AppendIdentifier(spelling, false);
            return;
        }
    }
    if (const TSQLQualifiedName* custom = metadataContainer_ ? metadataContainer_->FindCustomAggregate(name) : nullptr)
        name.Assign(*custom);
}

void TvqBaseSQLContext::LoadSQLFields(const QString& sql, TvqMetadataFieldsList& fields) {
    RequireSyntaxProvider().LoadSQLFields(*this, sql, fields);
}

bool TvqBaseSQLContext::CanExecSQL() const {
    return metadataProvider_ && metadataProvider_->CanExecSQL();
}

bool TvqBaseSQLContext::IsObjectAccessible(const QString& objectText) const {
    return CanExecSQL() && IgnoreErrors([&] {
               metadataProvider_->OpenSQL("select 1 as dummy_value from " + objectText + " where 0<>0");
           });
}

std::unique_ptr<TSQLFromObject> TvqBaseSQLContext::CreateFromObject(const TSQLQualifiedName* name,
                                                                    const TastTokenIdentifier* alias) {
    auto source = std::make_unique<TSQLFromObject>(*this);
    source->ObjectName = std::make_unique<TSQLDatabaseObject>(*this);
    if (name)
        source->ObjectName->Assign(*name);
    source->ObjectName->BoundSource = source.get();
    if (alias)
        source->Alias = std::make_unique<TSQLAliasObjectAlias>(*this, CloneNode(*alias, *this));
    return source;
}
