#pragma once

#include <vector>

#include "querybuilder/ast/nodes/Statements.h"

// The FROM sources that are visible at one place of a statement, and the rules by which a name finds its source.
// A bound name is written with its source's qualifier, so a name is bound only where that is sure to keep its meaning;
// any other stays as it was written.
class TvqFixupScopes {
public:
    struct TLevel {
        // The node whose visit this level lasts for.
        const TastNode* Node = nullptr;
        std::vector<TSQLFromSource*> Sources;
        // False where the sources only hide those further out, and take no names themselves.
        bool Binds = true;
        // No name passes on to the levels further out.
        bool Closed = false;
        // In ORDER BY a select item's alias comes before a field.
        bool AliasesFirst = false;
        // An ORDER BY after such a SELECT may be that of the whole union.
        bool InUnion = false;
    };

    void BindColumn(TSQLObjectColumn& column) const;
    // The table part of "t.*" and the like.
    void BindQualifier(TSQLDatabaseObject& name) const;

    std::vector<TLevel> Levels;  // outermost first
    // A source whose alias does not count.
    const TSQLFromSource* Unaliased = nullptr;

private:
    using TLevelIterator = std::vector<TLevel>::const_reverse_iterator;

    const TastTokenIdentifier* AliasOf(const TSQLFromSource& source) const;
    bool AnswersTo(const TSQLFromSource& source, const TastToken& part) const;
    bool HasSourceNamed(const TLevel& level, const TastToken& part) const;
    bool IsHidden(const TSQLFromSource& source, TLevelIterator level) const;
    int MatchColumn(const TSQLFromSource& source, const TSQLObjectColumn& column) const;
    bool MayBelongTo(const TLevel& level, const TSQLObjectColumn& column) const;
};
