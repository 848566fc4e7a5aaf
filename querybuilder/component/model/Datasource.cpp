/*
 * Models one source of a FROM clause and keeps its field list, alias, caption and window in step
 * with the select list. When fields change, FieldsChanged reloads and sorts them, hands them to
 * the window and works out the checked marks again. Those marks are not stored as input: they are
 * derived from the output rows bound to the source, and checking a field means editing the rows.
 * TvqDataSourceObject varies the caption, and TvqDataSourceQuery takes its fields from its
 * sub-query and passes its alias on as the sub-query's caption.
 */
#include "querybuilder/component/model/Datasource.h"

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataContainer.h"
#include "querybuilder/ast/nodes/FromSources.h"
#include "querybuilder/component/Host.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/DatasourceGroup.h"
#include "querybuilder/component/model/Fragments.h"
#include "querybuilder/component/model/Link.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/SubQuery.h"
#include "querybuilder/component/model/UnionSubQuery.h"

namespace {

QString WithRemark(const QString& text, const QString& remark) {
    return remark.isEmpty() ? text : Format("%s (%s)", text, remark);
}

// The list must not be empty, and a null for the asterisk must stand first. Null and two fields
// give (*2), null alone gives (*), and two fields without it give (2).
QString ChecksCountPrefix(const std::vector<const TvqMetadataField*>& checked) {
    const bool asterisk = checked.front() == nullptr;
    const size_t count = checked.size() - asterisk;
    return Format("(%s%s)", asterisk ? "*" : "", count > 0 ? QString::number(count) : QString());
}

QString DisplayName(const TvqMetadataField& field) {
    return field.AltName.isEmpty() ? field.GetNameStrNotQuoted() : field.AltName;
}

}  // namespace

TvqDatasource::TvqDatasource(TvqDatasourceGroup& group, std::unique_ptr<TSQLFromSource> source)
    : TvqDatasourceBase(group, std::move(source)) {}

// Sorts the fields that the node already has, without loading them again.
void TvqDatasource::Load() {
    LoadSubQueries(*this, FromSource());
    SortFields();
    MarkChanged();
}

TvqMetadataObject* TvqDatasource::GetMetadataObject() const {
    return FromSource().GetMetadataObject();
}

std::vector<const TvqMetadataRelation*> TvqDatasource::GetRelationsTo(const TvqDatasource& child) const {
    std::vector<const TvqMetadataRelation*> relations;
    const TvqMetadataObject* const object = GetMetadataObject();
    if (!object || !child.FromSource().Is<TSQLFromObject>())
        return relations;
    const TvqMetadataObject* const childObject = child.GetMetadataObject();
    for (const auto& relation : object->GetRelations()) {
        const TSQLQualifiedName& name = relation->ChildFullName();
        // When the child's metadata is known, the relation's name is looked up and compared by
        // identity with the object the child resolves to. Otherwise the names themselves have to
        // match.
        if (childObject ? QueryBuilder().MetadataContainer().FindObjectByName(name) == &childObject->Resolved()
                        : SQLContext().SameQualifiedName(name, *child.FromSource().GetOwnName()))
            relations.push_back(relation.get());
    }
    return relations;
}

const TvqMetadataRelation* TvqDatasource::FindRelation(const TSQLQualifiedName& keyField, const TvqDatasource& child,
                                                       const TSQLQualifiedName& childField) const {
    // Accepts a relation only when it joins one column to one column, so one with the key fields a
    // and b is passed over. Both names go through FindField first, and an unknown field matches
    // nothing.
    const auto isOnly = [](const TvqMetadataQualifiedNamesList& names, const TvqMetadataField* field) {
        return field && names.GetCount() == 1 && names.IndexOfName(field->Name()) == 0;
    };
    for (const TvqMetadataRelation* const relation : GetRelationsTo(child)) {
        if (isOnly(relation->KeyFields, FindField(keyField)) &&
            isOnly(relation->ChildFields, child.FindField(childField)))
            return relation;
    }
    return nullptr;
}

TvqDatasourceKind TvqDatasource::Kind() const {
    using enum TvqDatasourceKind;
    const TSQLFromSource& source = FromSource();
    if (source.Is<TSQLFromQuery>())
        return DerivedTable;
    // A named function is settled here by whether the container knows it as a procedure, and does
    // not reach the metadata object below.
    if (source.Is<TSQLFromFunction>() && source.GetOwnName())
        return QueryBuilder().MetadataContainer().FindProcedure(*source.GetOwnName()) ? ProcedureCall : Other;
    // A source without a metadata object, or one whose object is still a synonym, ends up as
    // Other.
    if (const TvqMetadataObject* const object = GetMetadataObject()) {
        switch (object->Kind()) {
        case TvqMetadataKind::Table: return Table;
        case TvqMetadataKind::View: return View;
        case TvqMetadataKind::Procedure: return Procedure;
        case TvqMetadataKind::Synonym: break;
        }
    }
    return Other;
}

int TvqDatasource::GetImageIndex() const {
    const TvqAddObjectFormOptions& options = QueryBuilder().AddObjectFormOptions;
    switch (Kind()) {
    case TvqDatasourceKind::View: return options.ImageIndexViews;
    case TvqDatasourceKind::Procedure: return options.ImageIndexProcs;
    case TvqDatasourceKind::DerivedTable: return options.ImageIndexQueries;
    // Table, ProcedureCall and Other share this image.
    default: return options.ImageIndexTables;
    }
}

QString TvqDatasource::GetAlias() const {
    const TastTokenIdentifier* const alias = FromSource().GetAliasName();
    return alias ? alias->Text : QString();
}

void TvqDatasource::SetAlias(const QString& text) {
    if (text == GetAlias())
        return;
    std::unique_ptr<TSQLAliasObjectAlias>& alias = FromSource().Alias;
    if (text.isEmpty()) {
        alias.reset();
    } else {
        if (!alias)
            alias = std::make_unique<TSQLAliasObjectAlias>(SQLContext());
        // Text that does not parse as an identifier is still kept, as a token made from the text
        // as it stands.
        auto parsed = SQLContext().ParseIdentifierText(text);
        alias->Alias = parsed ? std::move(parsed) : std::make_unique<TastTokenIdentifier>(SQLContext(), text, false);
    }
    // Runs before the deep mark, so that the fragments are rebuilt with the final alias. The mark
    // covers the whole union sub-query because links, rows and other sources may write this alias.
    UnionSubQuery().MakeAliasUnique(FromSource());
    UnionSubQuery().MarkChangedDeep();
}

QString TvqDatasource::GetCaptionText() const {
    const QString alias = GetAlias();
    return alias.isEmpty() ? FromSource().GetSourceSQL(SQLContext().DisplayBuilder()) : alias;
}

void TvqDatasource::UpdateCaption() {
    QString caption = GetCaptionText();
    // The check for an empty list is needed because ChecksCountPrefix reads the first element.
    if (QueryBuilder().TableChecksCountInCaption && !checkedFields_.empty())
        caption.prepend(ChecksCountPrefix(checkedFields_));
    // The event precedes the assignment, so caption_ and the window get the text as it stands
    // after the handlers. Without a window the caption is still kept.
    Fire(QueryBuilder().OnCustomizeDatasourceCaption, *this, caption);
    caption_ = caption;
    if (window_)
        window_->SetCaption(caption_);
}

const TvqMetadataFieldsList& TvqDatasource::GetFieldsList() const {
    return *FromSource().Fields;
}

const TvqMetadataField* TvqDatasource::FindField(const TSQLQualifiedName& name) const {
    // Without a dialect the index is -1, so no field is found, whatever the list holds.
    const int index = Dialect() ? Dialect()->FindField(name, GetFieldsList()) : -1;
    return index < 0 ? nullptr : &GetFieldsList().GetField(index);
}

void TvqDatasource::RefreshFields() {
    if (!Dialect())
        return;
    Update([&] {
        FieldsChanged();
        MarkChanged();
    });
}

// Binding the source to its scope again is what loads its fields.
void TvqDatasource::ReloadFields() {
    PrepareNode(FromSource());
}

// The window holds pointers to the fields, so it is told even when loading them fails.
void TvqDatasource::FieldsChanged() {
    const auto showFields = [&] {
        if (window_)
            window_->LoadFields(GetFieldsList());
        UpdateCheckedFields();
    };
    // The checked list holds plain pointers into the field list, so it is emptied before a reload
    // can destroy the fields.
    checkedFields_.clear();
    try {
        ReloadFields();
        SortFields();
    } catch (...) {
        // The checked marks are rebuilt here too, from whatever fields are left, before the
        // exception goes on.
        showFields();
        throw;
    }
    showFields();
    // Fitting the height and redrawing the links depend on the window already showing the new
    // fields.
    FitHeight();
    RefreshLinks();
}

void TvqDatasource::SortFields() {
    using TField = const TvqMetadataField&;
    // With flsDescription and KeyFieldsFirst, three sorts run: by name, by description and by key.
    // Key fields thus come first, descriptions order the fields within each part, and names settle
    // equal descriptions. The event comes last, so no sort undoes what a handler does to the list.
    const TvqFieldsListOptions& options = QueryBuilder().FieldsListOptions;
    TvqMetadataFieldsList& fields = *FromSource().Fields;
    const auto sortByText = [&](auto textOf) {
        fields.Sort([&](TField a, TField b) { return textOf(a).compare(textOf(b), Qt::CaseInsensitive) < 0; });
    };
    // Each sort is stable, so the last one gives the first key.
    if (options.SortType != TvqFieldsListSortType::flsNone)
        sortByText(DisplayName);
    if (options.SortType == TvqFieldsListSortType::flsDescription) {
        const bool useLong = options.DescriptionColumnOptions.ShowLongDescription;
        sortByText([&](TField field) { return useLong ? field.LongDescription : field.ShortDescription; });
    }
    if (options.KeyFieldsFirst)
        fields.Sort([](TField a, TField b) { return a.PrimaryKey && !b.PrimaryKey; });
    Fire(QueryBuilder().OnCustomizeDatasourceFieldsList, *this, fields);
}

void TvqDatasource::UpdateCheckedFields() {
    const TvqSelectList& list = UnionSubQuery().SelectList();
    std::vector<const TvqSelectItem*> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        // Only rows that are both bound to this source and marked for output count; a row used
        // just for a criterion leaves its field unchecked.
        if (list.GetItem(i).BoundSource() == &FromSource() && list.GetItem(i).Output())
            rows.push_back(&list.GetItem(i));
    }
    const auto isOutput = [&](const TSQLQualifiedName* name) {
        return std::ranges::any_of(rows,
                                   [&](auto* row) { return SQLContext().SameQualifiedName(row->FieldName(), name); });
    };

    checkedFields_.clear();
    // A null name stands for the asterisk. It is pushed before the fields because
    // ChecksCountPrefix looks for it at the front alone.
    if (Supports(&TvqBaseSyntaxProvider::SupportsTableAsterisk) && isOutput(nullptr))
        checkedFields_.push_back(nullptr);
    for (const auto& field : GetFieldsList()) {
        if (isOutput(&field->Name()))
            checkedFields_.push_back(field.get());
    }
    if (window_)
        window_->SetCheckedFields(checkedFields_);
    UpdateCaption();
}

void TvqDatasource::CheckAll() {
    TvqSelectList& list = UnionSubQuery().SelectList();
    Update([&] {
        for (const auto& field : GetFieldsList()) {
            // A field that already has a row gets that row switched to output, so checking
            // everything does not add a second row for it.
            TvqSelectItem* const item = list.FindItem(*this, &field->Name());
            (item ? *item : list.AddField(*this, &field->Name())).SetOutput(true);
        }
    });
}

// Goes by field name, so no removal is requested for the asterisk's row.
void TvqDatasource::UncheckAll() {
    Update([&] {
        for (const auto& field : GetFieldsList())
            UnionSubQuery().SelectList().RemoveField(*this, &field->Name());
    });
}

QRect TvqDatasource::GetBounds() const {
    // While a window exists its own bounds count and bounds_ may lag behind; ForgetControls copies
    // them back before the window goes.
    return window_ ? window_->GetBounds() : bounds_;
}

void TvqDatasource::SetBounds(const QRect& bounds) {
    bounds_ = bounds;
    if (window_)
        window_->SetBounds(bounds);
}

void TvqDatasource::FitHeight() {
    if (window_)
        window_->FitHeight();
}

QRect TvqDatasource::GetFieldRect(const TSQLQualifiedName* fieldName) const {
    return window_ ? window_->GetFieldRect(fieldName) : QRect();
}

void TvqDatasource::RefreshLinks() {
    for (const TvqLink* const link : UnionSubQuery().DatasourceGroup().GetAllLinks()) {
        // A link without a control has nothing to redraw, and links between two other sources are
        // unaffected.
        if (link->Control() && (link->LeftDatasource() == this || link->RightDatasource() == this))
            link->Control()->OwnerChanged();
    }
}

bool TvqDatasource::Remove() {
    if (!Allows(QueryBuilder().OnBeforeDeleteDatasource, *this))
        return false;
    Update([&] {
        // References go first, while the datasource is still in its group and its node can be
        // compared with. Removing it may destroy this object, so nothing after the update reads a
        // member.
        RemoveDatasourceEverywhere(UnionSubQuery(), *this);
        Group()->RemoveItem(*this);
    });
    return true;
}

void TvqDatasource::RemoveDatasourceReferences(const TvqDatasource& datasource) {
    // The walk over the union sub-query also reaches the datasource being removed, which must not
    // be unbound from itself.
    if (&datasource != this)
        UnbindFrom(FromSource(), datasource.FromSource());
}

void TvqDatasource::DoChanged() {
    UpdateCaption();
}

TvqPopupMenu TvqDatasource::CreateLeadingMenuItems() {
    return {{Localized("vqQBCheckAll", "Check all"), [this] { CheckAll(); }},
            {Localized("vqQBUncheckAll", "Uncheck all"), [this] { UncheckAll(); }},
            {}};
}

TvqPopupMenu TvqDatasource::CreatePopupMenu(IvqControl*) {
    TvqPopupMenu menu = CreateLeadingMenuItems();
    menu.push_back({Localized("vqQBRemove", "Remove"), [this] { Remove(); }});
    menu.push_back(PropertiesMenuItem());
    menu.push_back({Localized("vqQBAftofitHeight", "Autofit Object Height"), [this] { FitHeight(); }});
    return menu;
}

void TvqDatasource::DoCreateControls(IvqHost& host) {
    // The checked marks are not set here but in ControlsReady, once the objects below have their
    // controls as well.
    window_ = AddControl(host.CreateDatasourceWindow(*this));
    window_->SetBounds(bounds_);
    window_->LoadFields(GetFieldsList());
}

void TvqDatasource::ControlsReady() {
    UpdateCheckedFields();
}

void TvqDatasource::ForgetControls() {
    // Has to precede the reset of window_, since GetBounds would otherwise return the old bounds_.
    bounds_ = GetBounds();
    window_ = nullptr;
}

QString TvqDataSourceObject::GetCaptionText() const {
    TSQLBuilder& builder = SQLContext().DisplayBuilder();
    // An alias leads and the source follows in parentheses: t for dbo.Orders shows as t
    // (dbo.Orders).
    if (FromSource().GetAliasName())
        return WithRemark(GetAlias(), FromSource().GetSourceSQL(builder));
    if (const TvqMetadataObject* const object = GetMetadataObject()) {
        // With alternate names in use, an object that has one is shown by its source text alone,
        // without a remark.
        if (QueryBuilder().UseAltNames() && !object->AltName().isEmpty())
            return FromSource().GetSourceSQL(builder);
        return WithRemark(object->Name().Text, object->BuildNameSQL(true, true, false, builder));
    }
    TSQLQualifiedName prefix(SQLContext());
    // Needs a source with a name of its own. The last part is taken out before the rest is
    // written, so dbo.Orders shows as Orders (dbo); for a one-part name the rest is empty and
    // WithRemark adds no parentheses.
    prefix.AppendName(*FromSource().GetOwnName());
    const QString name = prefix.ExtractLastPart()->Text;
    return WithRemark(name, GetNodeSQL(prefix, builder));
}

TvqSubQuery& TvqDataSourceQuery::SubQuery() const {
    // Relies on the statement holding at least one sub-query; the first one is taken as the
    // derived table's own.
    return *CollectSubQueriesOf(NodeCast<TSQLFromQuery>(FromSource()).Statement.get()).front();
}

// A copy has the sub-query's present statement where the source has its proxy.
void TvqDataSourceQuery::ReloadFields() {
    const auto copy = CloneNode(FromSource());
    // The copy is bound instead of the source, and just its field list is taken over, so the proxy
    // in the source's own node stays in place.
    PrepareNode(*copy);
    FromSource().Fields = copy->Fields;
}

// ProcessChanges calls this after the objects below are done, so the fields are taken from a
// sub-query whose own changes have been processed.
void TvqDataSourceQuery::DoChanged() {
    SubQuery().SetCaption(GetAlias());
    // A query that is still being loaded has the fields that parsing gave it.
    if (Dialect() && Enclosing<TvqQuery>() == &QueryBuilder().Query())
        FieldsChanged();
    // Still needed after FieldsChanged, which also updates the caption, because that call is
    // skipped without a dialect or during loading.
    TvqDatasource::DoChanged();
}

// A derived table does not see the sources beside it.
void TvqDataSourceQuery::CollectScope(TastScope& scope, bool) const {
    // Passes false up the owners whatever the caller asked for.
    TvqDatasource::CollectScope(scope, false);
}

TvqPopupMenu TvqDataSourceQuery::CreateLeadingMenuItems() {
    // Takes the place of the base's check and uncheck items; the entries that CreatePopupMenu adds
    // still follow.
    return {{Localized("vqQBSwitchToDerivedTable", "Switch to derived table"),
             [this] { QueryBuilder().SetActiveSubQuery(SubQuery()); }}};
}
