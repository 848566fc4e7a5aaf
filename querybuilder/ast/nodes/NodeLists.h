/*
 * Gives nodes an owned, ordered list of children and short ways to fill it with tokens. TastList
 * holds the children by unique pointer, and adding, inserting and extracting move that ownership
 * in and out. TastTokenSequence builds on it: its token shortcuts make a token in the owning
 * node's context and pass it through InsertSpaced, which can put a space node in front.
 * TastNodeWithList and its subclasses write the items out, while TSQLIdentifiersCollection uses
 * the bare list for lookups by the dialect's rules.
 */
#pragma once

#include <algorithm>

#include "querybuilder/ast/nodes/Tokens.h"

// The ordered children of a node. The node class inherits it and lists Items among its fields.
template <typename T>
class TastList {
public:
    int GetCount() const { return static_cast<int>(Items.size()); }
    // A const list still hands out changeable nodes, since constness stops at the owning pointer.
    T& GetItem(int index) const { return *Items.at(index); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    // These two give -1 when there is no such item.
    template <typename Predicate>
    int IndexWhere(Predicate matches) const {
        for (int i = 0; i < GetCount(); ++i) {
            if (matches(*Items[i]))
                return i;
        }
        return -1;
    }
    // Finds the very object by its address; an equal node elsewhere does not match.
    int IndexOf(const T* item) const {
        return IndexWhere([&](const T& own) { return &own == item; });
    }

    template <std::derived_from<T> Item>
    Item& Add(std::unique_ptr<Item> item) {
        return Insert(GetCount(), std::move(item));
    }
    // The caller gets its own node type back, because the slot just filled holds that very object.
    // The index may equal the count, which appends; items from the index on move up by one.
    template <std::derived_from<T> Item>
    Item& Insert(int index, std::unique_ptr<Item> item) {
        return static_cast<Item&>(**Items.insert(begin() + index, std::move(item)));
    }

    std::unique_ptr<T> Extract(int index) {
        // The pointer is moved out first, as erasing the slot would otherwise destroy the node.
        // Later items move down by one.
        std::unique_ptr<T> item = std::move(Items.at(index));
        Items.erase(begin() + index);
        return item;
    }
    // Dropping the extracted pointer destroys the node.
    void Delete(int index) { Extract(index); }
    void Clear() { Items.clear(); }

    TastChildren<T> Items;
};

// A list of any nodes, with short ways to append tokens. Self is the node class that inherits it.
template <typename Self>
class TastTokenSequence : public TastList<TastNode> {
public:
    void AddSpace(int priority = 3) { Add(Make<TastNodeSpace>(priority)); }
    void AddNewLine() { Add(Make<TastNodeNewLine>()); }

    // Here the space is on by default, while the token shortcuts below leave it off.
    void AddNodeSpaced(TastNodePtr node, bool spaceBefore = true, int priority = 3) {
        InsertSpaced(GetCount(), std::move(node), spaceBefore, priority);
    }
    void AddSymbol(const QString& text, bool spaceBefore = false, int priority = 3) {
        AddNodeSpaced(Make<TastTokenSymbol>(text), spaceBefore, priority);
    }
    void AddKeyword(const QString& text, bool spaceBefore = false, int priority = 3) {
        AddNodeSpaced(Make<TastTokenKeyword>(text), spaceBefore, priority);
    }
    void AddBuiltin(const QString& text, bool spaceBefore = false, int priority = 3) {
        AddNodeSpaced(Make<TastTokenBuiltin>(text), spaceBefore, priority);
    }
    void AddNumber(const QString& text, bool spaceBefore = false, int priority = 3) {
        AddNodeSpaced(Make<TastTokenNumber>(text), spaceBefore, priority);
    }
    void AddString(const QString& text, bool spaceBefore = false, int priority = 3) {
        AddNodeSpaced(Make<TastTokenString>(text), spaceBefore, priority);
    }
    void AddIdentifier(const QString& text, bool spaceBefore = false, int priority = 3) {
        InsertIdentifier(GetCount(), text, spaceBefore, priority);
    }
    void InsertIdentifier(int index, const QString& text, bool spaceBefore = false, int priority = 3) {
        InsertSpaced(index, TastTokenIdentifier::CreateParsed(OwnContext(), text), spaceBefore, priority);
    }
    void InsertKeyword(int index, const QString& text, bool spaceBefore = false, int priority = 3) {
        InsertSpaced(index, Make<TastTokenKeyword>(text), spaceBefore, priority);
    }

protected:
    // One after the other: the spacing comes from the space nodes among them.
    void BuildItems(TSQLWriter out) const {
        for (const auto& item : Items)
            out.Node(item);
    }

private:
    // The list base has no context, so it is reached through the inheriting node; Self must
    // therefore be the class that really derives from this one.
    TvqBaseSQLContext& OwnContext() const { return static_cast<const Self*>(this)->Context(); }

    template <typename Node, typename... Arguments>
    TastNodePtr Make(const Arguments&... arguments) const {
        return TastNodePtr(new Node(OwnContext(), arguments...));
    }

    // With a space wanted at index 2, the space takes 2 and the node 3, so the node lands just
    // after its space.
    void InsertSpaced(int index, TastNodePtr node, bool spaceBefore, int priority) {
        if (spaceBefore)
            Insert(index++, Make<TastNodeSpace>(priority));
        Insert(index, std::move(node));
    }
};

// Writes its items with nothing between them.
class TastNodeWithList : public TastNode, public TastTokenSequence<TastNodeWithList> {
    AST_NODE(TastNodeWithList, TastNode, Items);

    void DoBuildSQL(TSQLWriter out) const override { BuildItems(out); }
};

class TastTokenList : public TastNodeWithList {
    AST_NODE(TastTokenList, TastNodeWithList);
};

// Writes its items with commas between them.
class TSQLExpressionsList : public TastNodeWithList {
    AST_NODE(TSQLExpressionsList, TastNodeWithList);

    void DoBuildSQL(TSQLWriter out) const override { out.List(Items); }
};

// Identifiers that are looked up by the dialect's rules, such as the default schemas.
class TSQLIdentifiersCollection : public TastNode, public TastList<TastTokenIdentifier> {
    AST_NODE(TSQLIdentifiersCollection, TastNode, Items);

    TastTokenIdentifier& AddItem();
    // The text is read as SQL.
    TastTokenIdentifier& AddText(const QString& text);
    // Compares by the dialect's rules, and hides the base's search by address.
    int IndexOf(const TastTokenIdentifier& identifier) const;
    bool ContainsIdentifier(const TastTokenIdentifier& identifier) const { return IndexOf(identifier) >= 0; }
    bool ContainsText(const QString& text) const;
};
