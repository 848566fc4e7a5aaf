#include "querybuilder/ast/nodes/FixupScopes.h"

#include <ranges>

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/BareName.h"
#include "querybuilder/ast/nodes/FromSources.h"

namespace {

const TvqMetadataField* FindField(const TSQLFromSource& source, const TSQLObjectColumn& column) {
    const TvqBaseSyntaxProvider* const provider = column.Context().SyntaxProvider();
    const int index = provider && !source.Fields.IsEmpty() ? provider->FindField(column, *source.Fields) : -1;
    return index < 0 ? nullptr : &source.Fields->GetField(index);
}

bool IsSelectAlias(const TvqFixupScopes::TLevel& level, const TSQLObjectColumn& column) {
    const auto* const select = NodeAs<TSQLSubQuerySelectExpression>(level.Node);
    return select && column.AsIdentifier() && select->HasAlias(*column.AsIdentifier());
}

// ROWNUM and the like are the server's own, even where a source offers a field of that name.
bool IsPseudoColumn(const TSQLObjectColumn& column) {
    return column.GetCount() == 1 &&
           (column.GetItem(0).Is<TastTokenBareName>() || !column.GetItem(0).Is<TastTokenIdentifier>());
}

// Such a name is either an error or, in ORDER BY, that of a result column.
bool IsAmbiguous(const TvqFixupScopes::TLevel& level, const TSQLObjectColumn& column) {
    return column.GetCount() == 1 &&
           std::ranges::count_if(level.Sources, [&](auto* source) { return FindField(*source, column); }) > 1;
}

void Bind(TSQLObjectColumn& column, TSQLFromSource& source, int qualifierCount) {
    if (qualifierCount > 0) {
        column.Items.resize(column.GetCount() - qualifierCount);
        column.LinkPart.reset();
    }
    column.BoundSource = &source;
    if (const TvqMetadataField* const field = FindField(source, column)) {
        column.Clear();
        column.AppendName(field->Name());
        column.SetMetadataField(field);
    }
}

}  // namespace

const TastTokenIdentifier* TvqFixupScopes::AliasOf(const TSQLFromSource& source) const {
    return &source == Unaliased ? nullptr : source.GetAliasName();
}

// Whether the part is the source's alias or, when it has none, its object's alternate name.
bool TvqFixupScopes::AnswersTo(const TSQLFromSource& source, const TastToken& part) const {
    const auto* const identifier = NodeAs<TastTokenIdentifier>(&part);
    if (!identifier)
        return false;
    if (const TastTokenIdentifier* const alias = AliasOf(source))
        return source.Context().SameIdentifier(*alias, *identifier);
    const TvqMetadataObject* const object = source.GetMetadataObject();
    return object && !object->AltName().isEmpty() && SameText(object->AltName(), identifier->Text);
}

// As the server sees it: by alias, or else by the last part of the name.
bool TvqFixupScopes::HasSourceNamed(const TLevel& level, const TastToken& part) const {
    return std::ranges::any_of(level.Sources, [&](const TSQLFromSource* source) {
        const TSQLQualifiedName* const name = AliasOf(*source) ? nullptr : source->GetOwnName();
        return AnswersTo(*source, part) ||
               (name && !name->Items.empty() && part.Context().CompareNameParts(name->GetItem(0), part) == 0);
    });
}

// Whether the source's qualifier would name another source, of a level further in.
bool TvqFixupScopes::IsHidden(const TSQLFromSource& source, TLevelIterator level) const {
    const TastToken* qualifier = AliasOf(source);
    if (const TSQLQualifiedName* const name = source.GetOwnName(); !qualifier && name && !name->Items.empty())
        qualifier = &name->GetItem(0);
    return qualifier &&
           std::any_of(Levels.crbegin(), level, [&](const TLevel& inner) { return HasSourceNamed(inner, *qualifier); });
}

// How many of the column's outermost parts name the source; -1 when the column is not the source's.
int TvqFixupScopes::MatchColumn(const TSQLFromSource& source, const TSQLObjectColumn& column) const {
    if (column.GetCount() > 1) {
        if (!column.LinkPart && AnswersTo(source, *column.Items.back()))
            return 1;
        const TvqBaseSyntaxProvider* const provider = column.Context().SyntaxProvider();
        if (provider && !AliasOf(source) && source.Is<TSQLFromObject>() && source.GetOwnName()) {
            // The provider counts a database link among the parts.
            if (const int count = provider->MatchObjectPrefix(column, *source.GetOwnName()); count > 0)
                return std::min({count, source.GetOwnName()->GetCount(), column.GetCount() - 1});
        }
    }
    return FindField(source, column) ? 0 : -1;
}

// For a column that no source of the level took: whether the server might find it there all the same.
bool TvqFixupScopes::MayBelongTo(const TLevel& level, const TSQLObjectColumn& column) const {
    if (column.GetCount() > 1) {
        return std::any_of(column.begin() + 1, column.end(),
                           [&](const auto& qualifier) { return HasSourceNamed(level, *qualifier); });
    }
    return !level.Binds || IsSelectAlias(level, column) ||
           std::ranges::any_of(level.Sources, [](const TSQLFromSource* source) { return !source->Fields.Complete; });
}

void TvqFixupScopes::BindColumn(TSQLObjectColumn& column) const {
    column.SetMetadataField(nullptr);
    if (IsPseudoColumn(column))
        return;
    for (auto level = Levels.crbegin(); level != Levels.crend(); ++level) {
        if (level->AliasesFirst && IsSelectAlias(*level, column))
            return;
        for (TSQLFromSource* const source : level->Sources | std::views::reverse) {
            if (const int qualifierCount = level->Binds ? MatchColumn(*source, column) : -1; qualifierCount >= 0) {
                if (!IsHidden(*source, level) && !IsAmbiguous(*level, column))
                    Bind(column, *source, qualifierCount);
                return;
            }
        }
        if (level->Closed || MayBelongTo(*level, column))
            return;
    }
}

void TvqFixupScopes::BindQualifier(TSQLDatabaseObject& name) const {
    if (name.Items.empty())
        return;
    const auto isNamed = [&](const TSQLFromSource* source) {
        return (name.GetCount() == 1 && !name.LinkPart && AnswersTo(*source, name.GetItem(0))) ||
               (!AliasOf(*source) && name.Context().SameQualifiedName(&name, source->GetOwnName()));
    };
    for (const TLevel& level : Levels | std::views::reverse) {
        const auto found = std::find_if(level.Sources.rbegin(), level.Sources.rend(), isNamed);
        if (level.Binds && found != level.Sources.rend()) {
            name.BoundSource = *found;
            if ((*found)->GetAliasName() || (*found)->Is<TSQLFromObject>())
                name.Clear();
            return;
        }
        if (level.Closed || HasSourceNamed(level, name.GetItem(0)))
            return;
    }
}
