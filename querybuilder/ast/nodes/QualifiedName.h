#pragma once

#include "querybuilder/ast/nodes/NodeLists.h"

// A dotted name with an optional database link. The parts are held innermost first: item 0 is the name itself.
class TSQLQualifiedName : public TastNode, public TastList<TastToken> {
    AST_NODE(TSQLQualifiedName, TastNode, LinkPart, Items);

    // Appending adds the innermost part, prepending the outermost qualifier. A part's text is read as SQL.
    void AppendIdentifier(const QString& text, bool caseSensitive);
    void AppendPart(std::unique_ptr<TastToken> part) { Insert(0, std::move(part)); }
    void AppendPartText(const QString& text);
    void PrependPart(std::unique_ptr<TastToken> part) { Add(std::move(part)); }
    void PrependPartText(const QString& text);
    // Copies of the other name's parts, so that this name qualifies it.
    void AppendName(const TSQLQualifiedName& other);
    void DeleteFirstQualifier() { Delete(GetCount() - 1); }
    std::unique_ptr<TastToken> ExtractLastPart() { return Extract(0); }
    // The link goes too.
    void Clear();

    // Null unless the name has exactly one part and that is an identifier.
    const TastTokenIdentifier* AsIdentifier() const;
    // Whether the outermost parts of this name are those of the prefix.
    bool StartsWithName(const TSQLQualifiedName& prefix) const;
    // The link, then the parts from the outermost. A bound name counts with the parts of what it is bound to.
    virtual void GetFullNameParts(std::vector<const TastNode*>& list) const;
    // Without the link.
    QString GetNameSQL() const;

    virtual void BuildNameParts(TSQLWriter out) const;
    void BuildLinkPart(TSQLWriter out) const;
    void DoBuildSQL(TSQLWriter out) const override;
    // The given number of innermost parts.
    void BuildInnerParts(TSQLWriter out, int count) const;

    TastNodePtr LinkPart;
};

bool IsQualifiedNameEmpty(const TSQLQualifiedName* name);

// Names that are compared by the dialect's rules.
class TSQLQualifiedNamesList : public TastList<TSQLQualifiedName> {
public:
    explicit TSQLQualifiedNamesList(TvqBaseSQLContext& context) : context_(&context) {}

    TvqBaseSQLContext& Context() const { return *context_; }

    TSQLQualifiedName& AddNew();
    // A name that is written as it stands.
    TSQLQualifiedName& AddBuiltinName(const QString& text);
    TSQLQualifiedName& AddName(const QString& text, bool caseSensitive);
    void AssignNames(const TSQLQualifiedNamesList& other);
    int IndexOfName(const TSQLQualifiedName& name) const;
    void Sort();

private:
    TvqBaseSQLContext* context_;
};

using TSQLDatabaseObjectsList = TSQLQualifiedNamesList;
using TvqFieldsList = TSQLQualifiedNamesList;

// One relation between two tables, as an event-driven metadata provider is told of it.
struct TSQLMetadataRelation {
    explicit TSQLMetadataRelation(TvqBaseSQLContext& context)
        : RelationTable(context), RelationFields(context), ChildTable(context), ChildFields(context) {}

    TSQLQualifiedName RelationTable;
    TSQLQualifiedNamesList RelationFields;
    TSQLQualifiedName ChildTable;
    TSQLQualifiedNamesList ChildFields;
};
