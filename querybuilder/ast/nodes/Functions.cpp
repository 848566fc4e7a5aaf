/*
 * Writes calls, aggregates and CASE expressions as SQL text. A call first writes its name through
 * the BuildFunctionName of its class, then the parentheses with what stands between them. Plain
 * calls and aggregates share BuildQuantifier but follow separate rules for names, since an
 * aggregate may lose its database prefix.
 */
#include "querybuilder/ast/nodes/Functions.h"

#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"

namespace {

void BuildQuantifier(TSQLWriter out, TSQLCallQuantifier quantifier) {
    if (quantifier != TSQLCallQuantifier::None)
        out.Keyword(quantifier == TSQLCallQuantifier::Distinct ? "Distinct" : "Unique").Space();
}

}  // namespace

void TSQLExpressionFunction::BuildFunctionName(TSQLWriter out) const {
    if (!Name || !Context().IsBuiltinFunction(*Name)) {
        out.Node(Name);
        return;
    }
    // The dialect's spelling goes into a clone, because writing must leave the name in the tree as
    // it was.
    const auto name = CloneNode(Name);
    Context().NormalizeFunctionName(*name);
    out.Node(name);
}

void TSQLExpressionFunction::DoBuildSQL(TSQLWriter out) const {
    BuildFunctionName(out);
    out.Text("(");
    BuildQuantifier(out, Quantifier);
    out.List(Arguments).Text(")");
}

void TSQLExpressionFunctionSubString::DoBuildSQL(TSQLWriter out) const {
    // An index past the end, or a call without a list, gives null. With two arguments argument(2)
    // is null, so the For part is left out.
    const auto argument = [this](int index) {
        return Arguments && index < Arguments->GetCount() ? &Arguments->GetItem(index) : nullptr;
    };
    if (Name)
        BuildFunctionName(out);
    else
        out.Text("SubString");
    out.Text("(").Node(argument(0)).Spaced("From", argument(1));
    if (argument(2))
        out.Spaced("For", argument(2)).Space();
    out.Text(")");
}

void TSQLExpressionAggregate::BuildFunctionName(TSQLWriter out) const {
    if (!Name)
        return;
    TvqBaseSQLContext& context = Context();
    // A name of one part that the dialect knows as an aggregate is written as its bare text and
    // skips the prefix rules below.
    if (Name->GetCount() == 1 && !Name->LinkPart &&
        (context.IsAggregateFunction(*Name) || context.IsAggregateWithoutDistinct(*Name) ||
         context.IsStarAggregate(*Name))) {
        out.Text(Name->GetItem(0).Text);
        return;
    }
    const TvqMetadataContainer* const container = context.MetadataContainer();
    const auto database = context.GetDatabasePart(*Name);
    // When the database part equals the container's default, only the parts inside it are written:
    // three parts with a database part of one leave 3 - 1 = 2. A name with a link stays whole.
    if (database && container && !Name->LinkPart &&
        out.Builder.ObjectPrefixSkipping != TvqObjectPrefixSkipping::opsSkipNone &&
        context.SameQualifiedName(*database, container->DefaultDatabase()))
        Name->BuildInnerParts(out, Name->GetCount() - database->GetCount());
    else
        out.Node(Name);
}

void TSQLExpressionAggregate::DoBuildSQL(TSQLWriter out) const {
    BuildFunctionName(out);
    out.Text("(");
    // The quantifier is written only along with an argument, so none comes before the star.
    if (Argument) {
        BuildQuantifier(out, Quantifier);
        out.Node(Argument);
    } else {
        out.Text("*");
    }
    out.Text(")");
}

void TSQLCaseFunctionItem::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("When").Spaced(WhenExpr).Spaced("Then", ThenExpr);
}

void TSQLExpressionCaseFunction::DoBuildSQL(TSQLWriter out) const {
    out.Keyword("Case").Space().Indented(out.Format.IndentInPart, [&] {
        out.Node(CaseOperand);
        for (const auto& item : Items)
            out.Space(0).Node(item).Builder.AddBreakPoint(0);
        if (ElseResult)
            out.Space(0).Keyword("Else").Spaced(ElseResult).Builder.AddBreakPoint(0);
        out.Space(0);
    });
    out.Keyword("End");
}
