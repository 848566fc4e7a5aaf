/*
 * Collects the aggregate functions a row may use, from the dialect's lists and the metadata
 * container's custom ones, as ready nodes paired with the text each node writes. That text also
 * decides which names count as duplicates. Without a dialect the result is empty, custom
 * aggregates included.
 */
#include "querybuilder/component/model/Aggregates.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/Functions.h"
#include "querybuilder/ast/text/SQLBuilder.h"

std::vector<TvqAggregateChoice> GetAggregateChoices(TvqBaseSQLContext& context, bool forAsterisk) {
    std::vector<TvqAggregateChoice> choices;
    // The first name to give a text is kept and later ones are dropped. Since the lists with
    // DISTINCT are added before the one without, a function found in both keeps acceptsDistinct
    // set to true.
    const auto add = [&](const TSQLQualifiedName& name, bool acceptsDistinct) {
        auto node = std::make_unique<TSQLExpressionAggregate>(context);
        node->Name = CloneNode(name);
        const QString text = GetAggregateName(*node);
        if (std::ranges::none_of(choices, [&](const auto& choice) { return SameText(choice.Name, text); }))
            choices.push_back({std::move(node), text, acceptsDistinct});
    };
    const auto addAll = [&](const QStringList& texts, bool acceptDistinct) {
        for (const QString& text : texts) {
            TSQLQualifiedName name(context);
            name.AppendIdentifier(text, false);
            add(name, acceptDistinct);
        }
    };

    // Custom aggregates are offered for expressions, not for the asterisk.
    const TvqBaseSyntaxProvider* const dialect = context.SyntaxProvider();
    if (dialect && forAsterisk) {
        addAll(dialect->GetAsteriskAggregates(), false);
    } else if (dialect) {
        addAll(dialect->GetAggregatesWithDistinct(), true);
        for (const auto& name : context.MetadataContainer()->CustomAggregates)
            add(*name, true);
        addAll(dialect->GetAggregatesWithoutDistinct(), false);
    }
    std::ranges::sort(choices, [&](const auto& a, const auto& b) {
        return context.CompareQualifiedNames(*a.Node->Name, *b.Node->Name) < 0;
    });
    return choices;
}

QString GetAggregateName(const TSQLExpressionAggregate& aggregate) {
    return aggregate.Context().PlainBuilder().Build([&](TSQLWriter out) { aggregate.BuildFunctionName(out); });
}
