/*
 * Copies option objects setting by setting and gives each column of a field list its starting
 * values. Every Assign puts its copies inside one Update call, so an object changes as a single
 * step instead of once per setting. In the column classes an Assign first copies what its base
 * holds and then adds its own settings.
 */
#include "querybuilder/component/Options.h"

#include <algorithm>

namespace {

// Copies the listed settings with one notification.
template <typename Options, typename... Settings>
void Copy(Options& target, const Options& source, Settings... settings) {
    // The fold runs the assignments from left to right through pointers to members; a setting that
    // isn't passed stays as it is in the target.
    target.Update([&] { ((target.*settings = source.*settings), ...); });
}

}  // namespace

void TvqAddObjectFormOptions::Assign(const TvqAddObjectFormOptions& source) {
    using T = TvqAddObjectFormOptions;
    Copy(*this, source, &T::Enabled, &T::ShowAsModal, &T::Position, &T::ListViewStyle, &T::ImageListSmall,
         &T::ImageListLarge, &T::ImageIndexTables, &T::ImageIndexViews, &T::ImageIndexProcs, &T::ImageIndexSynonyms,
         &T::ImageIndexQueries, &T::Constraints, &T::Width, &T::Height, &T::TablesVisible, &T::ViewsVisible,
         &T::ProceduresVisible, &T::SynonymsVisible);
}

void TvqTreePanelOptions::SetTreeWidth(int value) {
    // Zero is accepted, so after SetTreeWidth(0) the width is 0, while -5 leaves the last width in
    // place.
    if (value >= 0)
        treeWidth_ = value;
}

void TvqTreeOptions::Assign(const TvqTreeOptions& source) {
    using T = TvqTreeOptions;
    Copy(*this, source, &T::TreeVisible, &T::TreeColor, &T::ImageList, &T::UnionsNodeText, &T::ShowFields,
         &T::FieldsNodeText, &T::ShowFrom, &T::FromNodeText, &T::QueriesImageIndex, &T::FieldsImageIndex,
         &T::FieldImageIndex, &T::FromImageIndex, &T::FromObjImageIndex, &T::ExpandQueryNodes, &T::ExpandUnionsNodes,
         &T::ExpandFieldsNodes, &T::ExpandFromNodes);
}

void TvqMetadataTreeOptions::Assign(const TvqMetadataTreeOptions& source) {
    using T = TvqMetadataTreeOptions;
    Copy(*this, source, &T::TreeVisible, &T::TreeColor, &T::ImageList, &T::ShowUserTables, &T::ShowSystemTables,
         &T::ShowUserViews, &T::ShowSystemViews, &T::ShowUserProcedures, &T::ShowSystemProcedures, &T::ShowUserSynonyms,
         &T::ShowSystemSynonyms, &T::TablesNodeName, &T::ViewsNodeName, &T::ProceduresNodeName, &T::SynonymsNodeName,
         &T::GroupingType, &T::SortingType, &T::DatabaseImageIndex, &T::SchemaImageIndex, &T::TablesNodeImageIndex,
         &T::ViewsNodeImageIndex, &T::ProceduresNodeImageIndex, &T::UserTablesImageIndex, &T::SystemTablesImageIndex,
         &T::UserViewsImageIndex, &T::SystemViewsImageIndex, &T::UserProceduresImageIndex,
         &T::SystemProceduresImageIndex, &T::UserSynonymsImageIndex, &T::SystemSynonymsImageIndex);
}

void TvqSelectListOptions::Assign(const TvqSelectListOptions& source) {
    using T = TvqSelectListOptions;
    Copy(*this, source, &T::UseMSStyleGrouping, &T::AcceptTabs, &T::ShowToolbarColumn, &T::SelectColumnWidth,
         &T::ExpressionColumnWidth, &T::AggregateColumnWidth, &T::AliasColumnWidth, &T::SortTypeColumnWidth,
         &T::SortOrderColumnWidth, &T::GroupingColumnWidth, &T::GroupingTypeColumnWidth, &T::ConditionsTypeColumnWidth,
         &T::ConditionsColumnWidth);
}

// Visible, DrawOrder, Margin and Width differ by kind of column and are passed in; Prefix and
// Suffix start empty in all of them. The owner goes to the base class, while each property takes
// this object as its own owner.
TvqFieldsListBaseColumnOptions::TvqFieldsListBaseColumnOptions(TvqUpdatablePersistent* owner, int drawOrder, int margin,
                                                               int width, bool visible)
    : TvqUpdatablePersistent(owner),
      Visible(this, visible),
      DrawOrder(this, drawOrder),
      Margin(this, margin),
      Width(this, width) {}

void TvqFieldsListBaseColumnOptions::AssignColumn(const TvqFieldsListBaseColumnOptions& source) {
    using T = TvqFieldsListBaseColumnOptions;
    Copy(*this, source, &T::Visible, &T::DrawOrder, &T::Width, &T::Margin, &T::Prefix, &T::Suffix);
}

// Draw order 0 puts the mark column first by default; the name, type and description columns
// follow with 1, 2 and 3.
TvqFieldsListMarkColumnOptions::TvqFieldsListMarkColumnOptions(TvqUpdatablePersistent* owner)
    : TvqFieldsListBaseColumnOptions(owner, /*drawOrder=*/0, /*margin=*/0, /*width=*/10, /*visible=*/true) {}

void TvqFieldsListMarkColumnOptions::Assign(const TvqFieldsListMarkColumnOptions& source) {
    // AssignColumn opens its own Update inside this one; without the outer call PKIcon would be
    // changed outside that step.
    Update([&] {
        AssignColumn(source);
        PKIcon = source.PKIcon;
    });
}

TvqFieldsListBaseTextColumnOptions::TvqFieldsListBaseTextColumnOptions(TvqUpdatablePersistent* owner, int drawOrder,
                                                                       int margin, TvqColor fontColor, bool visible)
    : TvqFieldsListBaseColumnOptions(owner, drawOrder, margin, /*width=*/0, visible), FontColor(this, fontColor) {}

void TvqFieldsListBaseTextColumnOptions::Assign(const TvqFieldsListBaseTextColumnOptions& source) {
    Update([&] {
        AssignColumn(source);
        FontStyle = source.FontStyle;
        FontColor = source.FontColor;
    });
}

TvqFieldsListNameColumnOptions::TvqFieldsListNameColumnOptions(TvqUpdatablePersistent* owner)
    : TvqFieldsListBaseTextColumnOptions(owner, /*drawOrder=*/1, /*margin=*/2, TvqSystemColor::clDefault,
                                         /*visible=*/true) {}

void TvqFieldsListNameColumnOptions::Assign(const TvqFieldsListNameColumnOptions& source) {
    Update([&] {
        // The qualified call is needed: this class's own Assign hides that of the base, and an
        // unqualified call would recurse without end.
        TvqFieldsListBaseTextColumnOptions::Assign(source);
        PKFontStyle = source.PKFontStyle;
        PKFontColor = source.PKFontColor;
    });
}

TvqFieldsListTypeColumnOptions::TvqFieldsListTypeColumnOptions(TvqUpdatablePersistent* owner)
    : TvqFieldsListBaseTextColumnOptions(owner, /*drawOrder=*/2, /*margin=*/3, TvqSystemColor::clGrayText,
                                         /*visible=*/true) {}

void TvqFieldsListTypeColumnOptions::Assign(const TvqFieldsListTypeColumnOptions& source) {
    Update([&] {
        TvqFieldsListBaseTextColumnOptions::Assign(source);
        FieldTypeCase = source.FieldTypeCase;
    });
}

// Of the four columns only this one starts hidden.
TvqFieldsListDescriptionColumnOptions::TvqFieldsListDescriptionColumnOptions(TvqUpdatablePersistent* owner)
    : TvqFieldsListBaseTextColumnOptions(owner, /*drawOrder=*/3, /*margin=*/3, TvqSystemColor::clGrayText,
                                         /*visible=*/false) {}

void TvqFieldsListOptions::Assign(const TvqFieldsListOptions& source) {
    // Each nested Assign is an update of its own column; the outer one joins the four columns and
    // SortType into one change of this object.
    Update([&] {
        MarkColumnOptions.Assign(source.MarkColumnOptions);
        NameColumnOptions.Assign(source.NameColumnOptions);
        TypeColumnOptions.Assign(source.TypeColumnOptions);
        DescriptionColumnOptions.Assign(source.DescriptionColumnOptions);
        SortType = source.SortType;
    });
}

std::array<const TvqFieldsListBaseColumnOptions*, 4> TvqFieldsListOptions::ColumnsInDrawOrder() const {
    std::array<const TvqFieldsListBaseColumnOptions*, 4> columns{&MarkColumnOptions, &NameColumnOptions,
                                                                 &TypeColumnOptions, &DescriptionColumnOptions};
    // Columns with equal DrawOrder keep the order of the array above, which is why the sort is
    // stable. With the type column set to 0 and the others at their defaults of 0, 1 and 3, the
    // result is mark, type, name, description. Hidden columns are in the list too.
    std::ranges::stable_sort(columns, {}, [](const auto* column) { return column->DrawOrder.Get(); });
    // The pointers lead into this object, so they last only as long as it does.
    return columns;
}

void TvqLinkOptions::Assign(const TvqLinkOptions& source) {
    using T = TvqLinkOptions;
    Copy(*this, source, &T::LinkManipulations, &T::CreateLinksFromRelations, &T::LinkCompatibleTypesOnly);
}
