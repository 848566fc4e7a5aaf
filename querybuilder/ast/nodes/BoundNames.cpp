#include "querybuilder/ast/nodes/BoundNames.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Conditions.h"
#include "querybuilder/ast/nodes/Expressions.h"
#include "querybuilder/ast/nodes/Fixup.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/ast/nodes/Functions.h"
#include "querybuilder/ast/nodes/Statistics.h"

namespace {

// Whether no operator next to the expression can take a part of it for its operand.
bool IsOneOperand(const TSQLExpressionItem& expression) {
    return expression.Is<TSQLExpressionColumn>() || expression.Is<TSQLExpressionConstant>() ||
           expression.Is<TSQLExpressionBrackets>() || expression.Is<TSQLExpressionFunction>() ||
           expression.Is<TSQLExpressionAggregate>() || expression.Is<TSQLExpressionCaseFunction>() ||
           expression.Is<TSQLExpressionCast>() || expression.Is<TSQLExpressionSelect>() ||
           expression.Is<TSQLExpressionParameter>();
}

bool IsWithQueryName(const TastTokenIdentifier& name, const TSQLBuilder& builder) {
    return std::ranges::any_of(builder.Surroundings.WithClauses, [&](const TSQLWithClause* clause) {
        return std::ranges::any_of(*clause, [&](const auto& item) {
            return item->QueryName && name.Context().SameIdentifier(*item->QueryName, name);
        });
    });
}

}  // namespace

TSQLFromSource* TSQLBoundName::GetBoundSource() const {
    return BoundSource.Get();
}

const TastNode* TSQLBoundName::GetQualifier() const {
    if (!BoundSource || BoundSource->GetOwnName() == this)
        return nullptr;
    if (const TastTokenIdentifier* const alias = BoundSource->GetAliasName())
        return alias;
    return BoundSource->Is<TSQLFromObject>() ? BoundSource->GetOwnName() : nullptr;
}

void TSQLBoundName::Unbind() {
    const TastNode* const qualifier = GetQualifier();
    if (const auto* const alias = NodeAs<TastToken>(qualifier)) {
        PrependPart(CloneNode(*alias, Context()));
    } else if (const auto* const objectName = NodeAs<TSQLQualifiedName>(qualifier)) {
        for (const auto& part : *objectName)
            PrependPart(CloneNode(*part, Context()));
        if (objectName->LinkPart)
            LinkPart = CloneNode(*objectName->LinkPart, Context());
    }
    BoundSource = nullptr;
}

void TSQLBoundName::GetFullNameParts(std::vector<const TastNode*>& list) const {
    const TastNode* const qualifier = GetQualifier();
    if (const auto* const objectName = NodeAs<TSQLQualifiedName>(qualifier))
        objectName->TSQLQualifiedName::GetFullNameParts(list);
    else if (qualifier)
        list.push_back(qualifier);
    if (!qualifier || Is<TSQLObjectColumn>())
        TSQLQualifiedName::GetFullNameParts(list);
}

int TSQLBoundName::CalcStatistics() {
    const TSQLDatabaseObject* const name = BoundSource ? BoundSource->GetOwnName() : nullptr;
    if (!name)
        return 0;
    TvqStatsObjects& objects = Statistics().UsedObjects;
    const auto* const source = NodeAs<TSQLFromObject>(BoundSource.Get());
    if (source && source->WithItem)
        return objects.Merge(source->WithItem->Statistics().UsedObjects);
    TvqMetadataObject* const object = source ? source->GetMetadataObject() : nullptr;
    return objects.AddObject(object, object ? object->FullName() : *name, BoundSource->GetAliasName());
}

void TSQLDatabaseObject::Unbind() {
    if (BoundSource && BoundSource->GetOwnName() == this)
        return;
    if (GetQualifier())
        Clear();
    TSQLBoundName::Unbind();
}

// How many of the innermost parts remain when the default database, and then a default schema, are left out.
int TSQLDatabaseObject::CountPartsWithoutDefaults(TvqObjectPrefixSkipping skipping) const {
    const TvqBaseSyntaxProvider* const provider = Context().SyntaxProvider();
    const TvqMetadataContainer* const container = Context().MetadataContainer();
    if (!provider || !container || LinkPart || skipping == TvqObjectPrefixSkipping::opsSkipNone)
        return GetCount();
    const int ownParts = provider->SupportsSchemas() ? 2 : 1;
    const bool hasEveryQualifier = GetCount() >= (provider->SupportsDatabases() ? ownParts + 1 : 2);
    if (!hasEveryQualifier)
        return GetCount();
    if (GetCount() > ownParts &&
        !Context().SameQualifiedName(Context().GetDatabasePart(*this).get(), &container->DefaultDatabase()))
        return GetCount();
    const auto* const schema = ownParts == 2 ? NodeAs<TastTokenIdentifier>(Items[1]) : nullptr;
    const bool skipsSchema = schema && skipping == TvqObjectPrefixSkipping::opsSkipAll &&
                             container->DefaultSchemas().ContainsIdentifier(*schema);
    return skipsSchema ? 1 : ownParts;
}

bool TSQLDatabaseObject::MeansTheSame(int partCount, const TSQLBuilder& builder) const {
    TSQLQualifiedName shortName(Context());
    for (int i = 0; i < partCount; ++i)
        shortName.PrependPart(CloneNode(Items[i]));
    const TastTokenIdentifier* const bareName = shortName.AsIdentifier();
    return !(bareName && IsWithQueryName(*bareName, builder)) &&
           Context().MetadataContainer()->CanShorten(*this, shortName);
}

void TSQLDatabaseObject::BuildSkippingPrefix(TSQLWriter out) const {
    int count = CountPartsWithoutDefaults(out.Builder.ObjectPrefixSkipping);
    while (count < GetCount() && !MeansTheSame(count, out.Builder))
        ++count;
    BuildInnerParts(out, count);
}

// A function without an alias has no reference, so a name bound to it keeps its parts.
void TSQLDatabaseObject::BuildNameParts(TSQLWriter out) const {
    if (!BoundSource || !BoundSource->BuildReference(out))
        BuildSkippingPrefix(out);
}

void TSQLDatabaseObject::DoBuildSQL(TSQLWriter out) const {
    BuildNameParts(out);
    if (BoundSource)
        BoundSource->BuildReferenceSuffix(out);
    else
        BuildLinkPart(out);
}

void TSQLObjectColumn::SetMetadataField(const TvqMetadataField* field) {
    if (field == MetadataField.get())
        return;
    std::shared_ptr<TvqMetadataField> copy;
    if (field) {
        copy = std::make_shared<TvqMetadataField>(nullptr, Context());
        copy->Assign(*field);
    }
    MetadataField = std::move(copy);
}

bool TSQLObjectColumn::IsExpandedBy(const TSQLBuilder& builder) const {
    return builder.ExpandVirtualFields && BoundSource && MetadataField && MetadataField->IsVirtualCalculatedField();
}

void TSQLObjectColumn::BuildExpansion(TSQLWriter out, bool standsAlone) const {
    out.Expansion(MetadataField->GetNameStrNotQuoted(), MetadataField->Expression(), [&] {
        const auto expression = CloneNode(*MetadataField->ExpressionAST(), Context());
        BindToSource(*expression, *BoundSource);
        if (standsAlone || IsOneOperand(*expression))
            out.Node(expression);
        else
            out.Bracketed(expression);
    });
}

void TSQLObjectColumn::BuildNameParts(TSQLWriter out) const {
    if (BoundSource && MetadataField && out.Builder.UseAltNames && !MetadataField->AltName.isEmpty())
        BuildAltName(out, Context(), MetadataField->AltName);
    else
        TSQLBoundName::BuildNameParts(out);
}

void TSQLObjectColumn::DoBuildSQL(TSQLWriter out) const {
    if (!BoundSource) {
        TSQLBoundName::DoBuildSQL(out);
    } else if (IsExpandedBy(out.Builder)) {
        BuildExpansion(out, false);
    } else {
        if (BoundSource->BuildReference(out))
            out.Text(".");
        BuildNameParts(out);
        BoundSource->BuildReferenceSuffix(out);
    }
    if (OuterJoinMark)
        out.Text("(+)");
}

int TSQLObjectColumn::CalcStatistics() {
    if (!BoundSource)
        return 0;
    const int added = TSQLBoundName::CalcStatistics();
    if (const int index = BoundSource->Fields->IndexOfName(*this); index >= 0) {
        const TvqMetadataField& field = BoundSource->Fields->GetField(index);
        return added + Statistics().Merge(field.StatsObjects(), field.StatsColumns());
    }
    const TSQLQualifiedName noName(Context());
    const TSQLQualifiedName* const objectName = BoundSource->GetOwnName();
    return added + Statistics().UsedColumns.AddColumn(nullptr, objectName ? *objectName : noName, nullptr, *this);
}
