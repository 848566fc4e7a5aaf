/*
 * Holds what FROM items share: the link to a metadata object, writing as source or as reference,
 * and loading the offered fields. In the FROM clause an item is its source followed by its alias,
 * while elsewhere the alias alone stands for it if there is one. A group writes its items in
 * order, putting the join or comma before an item and its condition after it.
 */
#include "querybuilder/ast/nodes/FromSource.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"

TvqMetadataObject* TSQLFromSource::GetMetadataObject() const {
    // The object is held weakly and may also outlive a change of the context's container, so both
    // are checked on every call.
    const bool held = metadataObject_ && metadataObject_->Container() == Context().MetadataContainer();
    return held ? metadataObject_.Get() : nullptr;
}

void TSQLFromSource::SetMetadataObject(TvqMetadataObject* object) {
    metadataObject_ = object;
}

bool TSQLFromSource::BuildAliasReference(TSQLWriter out) const {
    out.Node(GetAliasName());
    return GetAliasName();
}

bool TSQLFromSource::BuildReference(TSQLWriter out) const {
    if (!BuildAliasReference(out))
        BuildSource(out);
    return true;
}

void TSQLFromSource::DoBuildSQL(TSQLWriter out) const {
    BuildSource(out);
    BuildAlias(out);
}

QString TSQLFromSource::GetSourceSQL(TSQLBuilder& builder) const {
    return builder.Build([this](TSQLWriter out) { BuildSource(out); });
}

bool TSQLFromSource::WorksOffline() const {
    const TvqMetadataContainer* const container = Context().MetadataContainer();
    return !container || container->WorkOffline;
}

void TSQLFromSource::LoadFields() {
    Fields.Clear();
    // The old fields are already gone here, so working offline leaves the list empty.
    if (WorksOffline())
        return;
    if (const QString text = GetSourceSQL(Context().ServerBuilder()); !text.isEmpty())
        Context().LoadSQLFields(Context().RequireSyntaxProvider().GetFieldsQuery({}, text), *Fields);
    // An empty result counts as incomplete, so the scope search must assume that an unqualified
    // name could still belong to this source.
    Fields.Complete = !Fields.IsEmpty();
}

std::vector<TSQLFromSource*> TSQLFromGroup::GetAllSources() const {
    std::vector<TSQLFromSource*> sources;
    for (const auto& source : Items) {
        // The nested group itself is left out: "a, (b, c)" gives a, b, c.
        if (const auto* const group = NodeAs<TSQLFromGroup>(source))
            std::ranges::copy(group->GetAllSources(), std::back_inserter(sources));
        else
            sources.push_back(source.get());
    }
    return sources;
}

void TSQLFromGroup::DoBuildSQL(TSQLWriter out) const {
    const TSQLBuilderFromClauseFormat& format = out.Format.FromClauseFormat;
    for (const auto& source : Items) {
        // A join kind on the first item is ignored, as nothing stands before it to join.
        if (source != Items.front() && source->JoinKind) {
            out.Builder.NewLineOrSeparator(format.NewLineAfterDatasource, 1);
            out.Node(source->JoinKind).Builder.NewLineOrSeparator(format.NewLineAfterJoin, 1);
        } else if (source != Items.front()) {
            out.Text(",").Builder.NewLineOrSeparator(format.NewLineAfterJoin || format.NewLineAfterDatasource, 1);
        }
        const auto buildSource = [&] { out.Indented(out.Format.IndentInPart, [&] { out.Node(source); }); };
        // A group's own DoBuildSQL writes no alias, so it is added here, after the closing
        // bracket.
        if (source->Is<TSQLFromGroup>()) {
            out.Text("(");
            buildSource();
            out.Text(")");
            source->BuildAlias(out);
        } else {
            buildSource();
        }
        if (source->JoinCondition) {
            out.Space().Keyword("On").Space().Indented(format.JoinConditionFormat.IndentNestedConditions, [&] {
                out.Condition(source->JoinCondition, format.JoinConditionFormat);
            });
        }
    }
}
