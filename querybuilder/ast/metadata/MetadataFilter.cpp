/*
 * Applies include and exclude rules to database objects in two stages: BuildSQLCondition narrows a
 * catalog query on the server, and AcceptsObject tests the loaded objects in memory. An object
 * passes when no exclude matches it and, if its kind has includes, at least one of them does. The
 * SQL may let too much through but must not hold back what the second stage would accept. So an
 * include may be written loosely, while an exclude that cannot be written exactly is left out.
 */
#include "querybuilder/ast/metadata/MetadataFilter.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/Mask.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/ast/nodes/QualifiedName.h"

namespace {

bool AppliesTo(const TvqMetadataFilterItem& rule, TvqMetadataKind kind) {
    // The cast holds only while both enums list the kinds in the same order with the same values.
    return rule.ApplyFor.contains(static_cast<TvqMetadataFilterApplyFor>(kind));
}

bool SetsCondition(const QString& mask) {
    // Leaving "%" out of the SQL also keeps rows whose column is NULL, which a like '%' would
    // drop.
    return !mask.isEmpty() && mask != "%";
}

bool Matches(const QString& text, const QString& mask, bool caseSensitive) {
    return !SetsCondition(mask) || TMask(mask).Matches(text, caseSensitive);
}

struct TLikePattern {
    QString Text;
    bool Exact = true;  // when not, it matches more than the mask does
};

// Servers share no way to escape a wildcard, and some give "\" and "[" a meaning of their own.
TLikePattern LikePatternOf(const QString& mask) {
    TLikePattern pattern;
    const TMask compiled(mask);
    for (const auto& [kind, c] : compiled.Elements()) {
        // A literal "[" between a and b is written as a_b, which finds the wanted text but also
        // "axb"; Exact then becomes false.
        const bool special = kind == TMask::TElement::TKind::Literal && QStringView(u"%_\\[").contains(c);
        pattern.Text += special ? QChar('_') : c;
        pattern.Exact = pattern.Exact && !special;
    }
    return pattern;
}

// With "or", x and y give (x)or(y). If one side is empty, the other comes back alone and without
// added parentheses.
QString Combine(const QString& a, const QString& connective, const QString& b) {
    return a.isEmpty() || b.isEmpty() ? a + b : Format("(%s)%s(%s)", a, connective, b);
}

// Writes a rule as SQL. Where SQL cannot say the same, it lets more rows pass: AcceptsObject sees them all afterwards.
struct TRuleWriter {
    QString SchemaColumn;
    QString NameColumn;
    QString Upper;
    std::unique_ptr<TastTokenIdentifier> PublicSchema;

    QString Like(const QString& column, const QString& mask, bool caseSensitive, const QString& like) const {
        if (!SetsCondition(mask) || column.isEmpty())
            return {};
        const QString pattern = QuoteWideText(LikePatternOf(mask).Text);
        // Without case sensitivity the server converts both sides, so column and pattern follow
        // the same case rules.
        return caseSensitive ? Format("(%s %s %s)", column, like, pattern)
                             : Format("(%s(%s) %s %s(%s))", Upper, column, like, Upper, pattern);
    }

    // An exclude is written as its negation, hence "or": to exclude tmp% in schema sys, a row must
    // have another schema or another name. The row sys.orders passes by its name.
    QString Condition(const TvqMetadataFilterItem& rule) const {
        const QString like = rule.Exclude ? "not like" : "like";
        return Combine(Like(SchemaColumn, rule.SchemaMask, rule.SchemaMaskCaseSensitive, like),
                       rule.Exclude ? "or" : "and",
                       Like(NameColumn, rule.ObjectMask, rule.ObjectMaskCaseSensitive, like));
    }

    // An object of the public schema has no schema by the time the rule is tested in memory.
    bool IsExact(const TvqMetadataFilterItem& rule) const {
        // Without a schema column the condition would lose its schema half, and an exclude would
        // hit that name in every schema. With a public schema dbo, an exclude for dbo is not exact
        // either: the server would drop rows whose schema is empty in memory, where the mask does
        // not match them.
        const bool schemaExact =
            !SetsCondition(rule.SchemaMask) ||
            (!SchemaColumn.isEmpty() && LikePatternOf(rule.SchemaMask).Exact &&
             !(PublicSchema && Matches(PublicSchema->Text, rule.SchemaMask, rule.SchemaMaskCaseSensitive)));
        return schemaExact && LikePatternOf(rule.ObjectMask).Exact;
    }
};

}  // namespace

bool TvqMetadataFilter::AcceptsObject(const TvqMetadataObject& object) const {
    bool hasIncludes = false;
    bool included = false;
    for (const TvqMetadataFilterItem& rule : Items) {
        if (!AppliesTo(rule, object.Kind()))
            continue;
        const bool matches = Matches(object.GetSchemaStr(), rule.SchemaMask, rule.SchemaMaskCaseSensitive) &&
                             Matches(object.GetNameStr(), rule.ObjectMask, rule.ObjectMaskCaseSensitive);
        if (rule.Exclude && matches)
            return false;
        hasIncludes = hasIncludes || !rule.Exclude;
        // A match that gets this far comes from an include, since a matching exclude has already
        // returned.
        included = included || matches;
    }
    return included || !hasIncludes;
}

QString TvqMetadataFilter::BuildSQLCondition(TvqBaseSQLContext& context, const QString& schemaColumn,
                                             const QString& nameColumn, TvqMetadataKind kind) const {
    const TvqBaseSyntaxProvider& provider = context.RequireSyntaxProvider();
    const TRuleWriter writer{schemaColumn, nameColumn, provider.GetUpperFunctionName(),
                             provider.GetPublicSchemaName(context)};
    QStringList includes;
    QStringList excludes;
    for (const TvqMetadataFilterItem& rule : Items) {
        if (!AppliesTo(rule, kind))
            continue;
        const QString condition = writer.Condition(rule);
        if (!rule.Exclude)
            includes << condition;
        else if (!condition.isEmpty() && writer.IsExact(rule))
            excludes << (SetsCondition(rule.SchemaMask) && SetsCondition(rule.ObjectMask) ? '(' + condition + ')'
                                                                                          : condition);
    }
    // One include without a condition admits everything, so the other includes must not narrow the
    // query: an empty text beside (NAME like 'A%') leaves no include condition at all.
    const bool includesAll = includes.contains(QString());
    return Combine(includesAll ? QString() : includes.join("or"), "and", excludes.join("and"));
}
