/*
 * Builds, compares and writes dotted names whose parts are stored innermost first, so writing and
 * prefix tests run through them backwards. New parts are made in the name's own context, and
 * copies are cloned into it. The list class keeps whole names and leaves equality and order to the
 * context's CompareQualifiedNames.
 */
#include "querybuilder/ast/nodes/QualifiedName.h"

#include "querybuilder/ast/SQLContext.h"

// Passes the text and its case sensitivity straight to the identifier; the two methods below parse
// the text instead.
void TSQLQualifiedName::AppendIdentifier(const QString& text, bool caseSensitive) {
    AppendPart(std::make_unique<TastTokenIdentifier>(Context(), text, caseSensitive));
}

void TSQLQualifiedName::AppendPartText(const QString& text) {
    AppendPart(TastTokenIdentifier::CreateParsed(Context(), text));
}

void TSQLQualifiedName::PrependPartText(const QString& text) {
    PrependPart(TastTokenIdentifier::CreateParsed(Context(), text));
}

// The copies go in front: A.B, held as B, A, given C.D becomes D, C, B, A and is written A.B.C.D.
// They are gathered first, so a name can also be appended to itself. The other name's link is not
// taken.
void TSQLQualifiedName::AppendName(const TSQLQualifiedName& other) {
    TastChildren<TastToken> parts;
    for (const auto& part : other)
        parts.push_back(CloneNode(*part, Context()));
    Items.insert(begin(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
}

void TSQLQualifiedName::Clear() {
    Items.clear();
    LinkPart.reset();
}

const TastTokenIdentifier* TSQLQualifiedName::AsIdentifier() const {
    return GetCount() == 1 ? NodeAs<TastTokenIdentifier>(Items.front()) : nullptr;
}

bool TSQLQualifiedName::StartsWithName(const TSQLQualifiedName& prefix) const {
    // The count is tested first, as the comparison would otherwise run past this name's parts. An
    // empty prefix matches.
    return GetCount() >= prefix.GetCount() &&
           std::equal(prefix.Items.rbegin(), prefix.Items.rend(), Items.rbegin(),
                      [&](const auto& a, const auto& b) { return Context().CompareNameParts(*a, *b) == 0; });
}

void TSQLQualifiedName::GetFullNameParts(std::vector<const TastNode*>& list) const {
    if (LinkPart)
        list.push_back(LinkPart.get());
    for (auto part = Items.rbegin(); part != Items.rend(); ++part)
        list.push_back(part->get());
}

QString TSQLQualifiedName::GetNameSQL() const {
    return Context().PlainBuilder().Build([this](TSQLWriter out) { BuildNameParts(out); });
}

// For a name a.b.c, a count of 2 gives b.c. The count must not exceed the number of parts.
void TSQLQualifiedName::BuildInnerParts(TSQLWriter out, int count) const {
    for (int i = count - 1; i >= 0; --i) {
        out.Node(Items[i]);
        if (i > 0)
            out.Builder.Write(u".");
    }
}

void TSQLQualifiedName::BuildNameParts(TSQLWriter out) const {
    BuildInnerParts(out, GetCount());
}

void TSQLQualifiedName::BuildLinkPart(TSQLWriter out) const {
    if (LinkPart)
        out.Text("@").Node(LinkPart);
}

void TSQLQualifiedName::DoBuildSQL(TSQLWriter out) const {
    BuildNameParts(out);
    BuildLinkPart(out);
}

// A link whose text is empty does not make a name count as filled.
bool IsQualifiedNameEmpty(const TSQLQualifiedName* name) {
    return !name || (name->Items.empty() && (!name->LinkPart || name->LinkPart->GetUnquotedSQL().isEmpty()));
}

TSQLQualifiedName& TSQLQualifiedNamesList::AddNew() {
    return Add(std::make_unique<TSQLQualifiedName>(Context()));
}

TSQLQualifiedName& TSQLQualifiedNamesList::AddBuiltinName(const QString& text) {
    TSQLQualifiedName& name = AddNew();
    name.AppendPart(std::make_unique<TastTokenBuiltin>(Context(), text));
    return name;
}

TSQLQualifiedName& TSQLQualifiedNamesList::AddName(const QString& text, bool caseSensitive) {
    TSQLQualifiedName& name = AddNew();
    name.AppendIdentifier(text, caseSensitive);
    return name;
}

void TSQLQualifiedNamesList::AssignNames(const TSQLQualifiedNamesList& other) {
    // Cloned before the old names go, so assigning a list to itself works.
    TastChildren<TSQLQualifiedName> names;
    for (const auto& name : other)
        names.push_back(CloneNode(*name, Context()));
    Items = std::move(names);
}

int TSQLQualifiedNamesList::IndexOfName(const TSQLQualifiedName& name) const {
    return IndexWhere([&](const TSQLQualifiedName& item) { return Context().CompareQualifiedNames(item, name) == 0; });
}

void TSQLQualifiedNamesList::Sort() {
    // Stable, so names that compare as equal keep their order.
    std::ranges::stable_sort(Items,
                             [&](const auto& a, const auto& b) { return Context().CompareQualifiedNames(*a, *b) < 0; });
}
