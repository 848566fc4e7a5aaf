/*
 * Declares groups of settings as properties with default values, so that a control has something
 * to work with before anything is set. Each property is tied to the object that holds it, and the
 * column options are tied in turn to the TvqFieldsListOptions that contains them, which gives a
 * change a path from one setting up to the whole group. The Assign methods are not virtual and are
 * chosen by the static type, so a copy takes just settings that this type knows. Settings are
 * written directly, except the tree width, which goes through a setter.
 */
#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include <QStringList>

#include "querybuilder/ast/UpdatablePersistent.h"
#include "querybuilder/ast/metadata/ObjectOrder.h"

// The options of the query builder's controls. They only store values and report changes.

// A colour of the user's theme, or 0xRRGGBB.
enum class TvqSystemColor { clDefault, clWindow, clGrayText };
using TvqColor = std::variant<TvqSystemColor, std::uint32_t>;
// The names of icons.
using TvqImageList = QStringList;

// All flags are off by default, so an empty initializer means the plain font; {.Bold = true} turns
// on one and leaves the others off.
struct TvqFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // Two styles are equal only when all four flags agree.
    bool operator==(const TvqFontStyles&) const = default;
};

// A maximum of 0 is none.
struct TvqAddObjectSizeConstraints {
    // These minimums apply where a field is left out; TvqAddObjectFormOptions replaces both with
    // 430.
    int MinWidth = 294;
    int MinHeight = 342;
    int MaxWidth = 0;
    int MaxHeight = 0;

    bool operator==(const TvqAddObjectSizeConstraints&) const = default;
};

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum class TPosition { poDefault, poScreenCenter, poMainFormCenter, poOwnerFormCenter };

// The add-object dialog. Its small images are also the icons of the datasource windows.
class TvqAddObjectFormOptions : public TvqUpdatablePersistent {
public:
    void Assign(const TvqAddObjectFormOptions& source);

    TvqProperty<bool> Enabled{this, true};
    TvqProperty<bool> ShowAsModal{this, true};
    TvqProperty<TViewStyle> ListViewStyle{this, TViewStyle::vsList};
    TvqProperty<TvqImageList> ImageListSmall{this, {}};
    TvqProperty<TvqImageList> ImageListLarge{this, {}};
    // An index counts from 0 in an image list, so the default of -1 points at no icon.
    TvqProperty<int> ImageIndexTables{this, -1};
    TvqProperty<int> ImageIndexViews{this, -1};
    TvqProperty<int> ImageIndexProcs{this, -1};
    TvqProperty<int> ImageIndexSynonyms{this, -1};
    TvqProperty<int> ImageIndexQueries{this, -1};
    TvqProperty<TPosition> Position{this, TPosition::poMainFormCenter};
    // Only the two minimums are named, so both maximums keep their default of 0 and the dialog has
    // no upper limit.
    TvqProperty<TvqAddObjectSizeConstraints> Constraints{this, {.MinWidth = 430, .MinHeight = 430}};
    TvqProperty<int> Width{this, 294};
    TvqProperty<int> Height{this, 342};
    TvqProperty<bool> TablesVisible{this, true};
    TvqProperty<bool> ViewsVisible{this, true};
    TvqProperty<bool> ProceduresVisible{this, true};
    TvqProperty<bool> SynonymsVisible{this, true};
};

// What the two trees have in common. Assign leaves the width as it is.
class TvqTreePanelOptions : public TvqUpdatablePersistent {
public:
    int GetTreeWidth() const { return treeWidth_; }
    // A negative width is ignored.
    void SetTreeWidth(int value);

    TvqProperty<bool> TreeVisible{this, true};
    TvqProperty<TvqColor> TreeColor{this, TvqSystemColor::clWindow};
    TvqProperty<TvqImageList> ImageList{this, {}};

private:
    // Private, so that outside code can write it only through SetTreeWidth and its check for
    // negative values. As a property it still reports a change like the public settings.
    TvqProperty<int> treeWidth_{this, 150};
};

// The tree of the query's structure.
class TvqTreeOptions : public TvqTreePanelOptions {
public:
    // Takes the whole of this class's settings plus the three public ones of the base.
    void Assign(const TvqTreeOptions& source);

    TvqProperty<QString> UnionsNodeText{this, "UNIONS"};
    TvqProperty<bool> ShowFields{this, true};
    TvqProperty<QString> FieldsNodeText{this, "FIELDS"};
    TvqProperty<bool> ShowFrom{this, true};
    TvqProperty<QString> FromNodeText{this, "FROM"};
    TvqProperty<int> QueriesImageIndex{this, -1};
    TvqProperty<int> FieldsImageIndex{this, -1};
    TvqProperty<int> FieldImageIndex{this, -1};
    TvqProperty<int> FromImageIndex{this, -1};
    TvqProperty<int> FromObjImageIndex{this, -1};
    TvqProperty<bool> ExpandQueryNodes{this, true};
    TvqProperty<bool> ExpandUnionsNodes{this, true};
    TvqProperty<bool> ExpandFieldsNodes{this, true};
    TvqProperty<bool> ExpandFromNodes{this, true};
};

enum class TvqQBObjectsGroupingType {
    ogtNone,
    ogtDatabase,
    ogtType,
    ogtDatabaseSchema,
    ogtDatabaseType,
    ogtTypeDatabase,
    ogtDatabaseSchemaType,
    ogtDatabaseTypeSchema,
    ogtTypeDatabaseSchema,
};

// The tree of the database's objects.
class TvqMetadataTreeOptions : public TvqTreePanelOptions {
public:
    // Also leaves SynonymsNodeImageIndex, DefaultExpandLevel and HideSingleDatabaseNode as they are.
    void Assign(const TvqMetadataTreeOptions& source);

    // User objects of each kind start visible and system objects hidden; each kind has its own
    // pair of switches.
    TvqProperty<bool> ShowUserTables{this, true};
    TvqProperty<bool> ShowSystemTables{this, false};
    TvqProperty<bool> ShowUserViews{this, true};
    TvqProperty<bool> ShowSystemViews{this, false};
    TvqProperty<bool> ShowUserProcedures{this, true};
    TvqProperty<bool> ShowSystemProcedures{this, false};
    TvqProperty<bool> ShowUserSynonyms{this, true};
    TvqProperty<bool> ShowSystemSynonyms{this, false};
    TvqProperty<QString> TablesNodeName{this, "Tables"};
    TvqProperty<QString> ViewsNodeName{this, "Views"};
    TvqProperty<QString> ProceduresNodeName{this, "Procedures"};
    TvqProperty<QString> SynonymsNodeName{this, "Synonyms"};
    TvqProperty<TvqQBObjectsGroupingType> GroupingType{this, TvqQBObjectsGroupingType::ogtDatabaseSchema};
    TvqProperty<TvqQBObjectsSortingType> SortingType{this, TvqQBObjectsSortingType::ostName};
    TvqProperty<int> DatabaseImageIndex{this, -1};
    TvqProperty<int> SchemaImageIndex{this, -1};
    TvqProperty<int> TablesNodeImageIndex{this, -1};
    TvqProperty<int> ViewsNodeImageIndex{this, -1};
    TvqProperty<int> ProceduresNodeImageIndex{this, -1};
    TvqProperty<int> SynonymsNodeImageIndex{this, -1};
    TvqProperty<int> UserTablesImageIndex{this, -1};
    TvqProperty<int> SystemTablesImageIndex{this, -1};
    TvqProperty<int> UserViewsImageIndex{this, -1};
    TvqProperty<int> SystemViewsImageIndex{this, -1};
    TvqProperty<int> UserProceduresImageIndex{this, -1};
    TvqProperty<int> SystemProceduresImageIndex{this, -1};
    TvqProperty<int> UserSynonymsImageIndex{this, -1};
    TvqProperty<int> SystemSynonymsImageIndex{this, -1};
    TvqProperty<int> DefaultExpandLevel{this, -1};
    TvqProperty<bool> HideSingleDatabaseNode{this, true};
};

// The grid.
class TvqSelectListOptions : public TvqUpdatablePersistent {
public:
    // Leaves the last two settings as they are.
    void Assign(const TvqSelectListOptions& source);

    TvqProperty<bool> UseMSStyleGrouping{this, false};
    TvqProperty<bool> AcceptTabs{this, false};
    TvqProperty<bool> ShowToolbarColumn{this, false};
    TvqProperty<int> SelectColumnWidth{this, 40};
    TvqProperty<int> ExpressionColumnWidth{this, 100};
    TvqProperty<int> AggregateColumnWidth{this, 80};
    TvqProperty<int> AliasColumnWidth{this, 60};
    TvqProperty<int> SortTypeColumnWidth{this, 60};
    TvqProperty<int> SortOrderColumnWidth{this, 55};
    TvqProperty<int> GroupingColumnWidth{this, 50};
    TvqProperty<int> GroupingTypeColumnWidth{this, 80};
    TvqProperty<int> ConditionsTypeColumnWidth{this, 80};
    TvqProperty<int> ConditionsColumnWidth{this, 80};
    TvqProperty<bool> ShowNullOrderingInSortTypeColumn{this, false};
    TvqProperty<bool> CreateColumnAliasesFromAltNames{this, false};
};

// One column of the field list in a datasource window.
class TvqFieldsListBaseColumnOptions : public TvqUpdatablePersistent {
public:
    // The four values have no common default, so each kind of column passes its own; the owner is
    // the object above it, the field list options for the columns below.
    TvqFieldsListBaseColumnOptions(TvqUpdatablePersistent* owner, int drawOrder, int margin, int width, bool visible);

    TvqProperty<bool> Visible;
    TvqProperty<int> DrawOrder;
    TvqProperty<int> Margin;
    TvqProperty<int> Width;
    // Empty at first for each kind of column, since the constructor has no parameter for them.
    TvqProperty<QString> Prefix{this, {}};
    TvqProperty<QString> Suffix{this, {}};

protected:
    // Protected and named apart from Assign, so outside code can't copy only the common part of a
    // column, say from a mark column to a text column.
    void AssignColumn(const TvqFieldsListBaseColumnOptions& source);
};

// The column with the icon; it has no font settings, so it derives straight from the base and not
// from the text columns.
class TvqFieldsListMarkColumnOptions : public TvqFieldsListBaseColumnOptions {
public:
    explicit TvqFieldsListMarkColumnOptions(TvqUpdatablePersistent* owner);
    void Assign(const TvqFieldsListMarkColumnOptions& source);

    TvqProperty<QString> PKIcon{this, "primary-key"};  // the name of an icon; empty for none
};

// Adds a font to a column and is the base of the name, type and description columns.
class TvqFieldsListBaseTextColumnOptions : public TvqFieldsListBaseColumnOptions {
public:
    TvqFieldsListBaseTextColumnOptions(TvqUpdatablePersistent* owner, int drawOrder, int margin, TvqColor fontColor,
                                       bool visible);
    // Called on a name or type column through a reference to this class, it copies the shared text
    // settings and leaves PKFontStyle, PKFontColor or FieldTypeCase alone.
    void Assign(const TvqFieldsListBaseTextColumnOptions& source);

    TvqProperty<TvqFontStyles> FontStyle{this, {}};
    // Without a default here because it differs: clDefault for names, clGrayText for types and
    // descriptions.
    TvqProperty<TvqColor> FontColor;
};

class TvqFieldsListNameColumnOptions : public TvqFieldsListBaseTextColumnOptions {
public:
    explicit TvqFieldsListNameColumnOptions(TvqUpdatablePersistent* owner);
    void Assign(const TvqFieldsListNameColumnOptions& source);

    // Bold is the only difference from the ordinary font by default: FontStyle starts plain, and
    // both colours start as clDefault.
    TvqProperty<TvqFontStyles> PKFontStyle{this, {.Bold = true}};
    TvqProperty<TvqColor> PKFontColor{this, TvqSystemColor::clDefault};
};

enum class TvqFieldTypeCase { ftcCapitalize, ftcLowerCase, ftcUpperCase };

class TvqFieldsListTypeColumnOptions : public TvqFieldsListBaseTextColumnOptions {
public:
    explicit TvqFieldsListTypeColumnOptions(TvqUpdatablePersistent* owner);
    void Assign(const TvqFieldsListTypeColumnOptions& source);

    TvqProperty<TvqFieldTypeCase> FieldTypeCase{this, TvqFieldTypeCase::ftcCapitalize};
};

class TvqFieldsListDescriptionColumnOptions : public TvqFieldsListBaseTextColumnOptions {
public:
    explicit TvqFieldsListDescriptionColumnOptions(TvqUpdatablePersistent* owner);

    TvqProperty<bool> ShowLongDescription{this, false};
};

enum class TvqFieldsListSortType { flsNone, flsName, flsDescription };

// The field lists of the datasource windows.
class TvqFieldsListOptions : public TvqUpdatablePersistent {
public:
    // Leaves KeyFieldsFirst as it is.
    void Assign(const TvqFieldsListOptions& source);
    // Returns pointers to the four members below, hidden columns included, sorted by DrawOrder at
    // the time of the call; a later change of DrawOrder needs a new call.
    std::array<const TvqFieldsListBaseColumnOptions*, 4> ColumnsInDrawOrder() const;

    // Passing this makes the options the owner of each column's updates, so a change in a column
    // can reach whoever watches the whole object.
    TvqFieldsListMarkColumnOptions MarkColumnOptions{this};
    TvqFieldsListNameColumnOptions NameColumnOptions{this};
    TvqFieldsListTypeColumnOptions TypeColumnOptions{this};
    TvqFieldsListDescriptionColumnOptions DescriptionColumnOptions{this};
    TvqProperty<TvqFieldsListSortType> SortType{this, TvqFieldsListSortType::flsNone};
    TvqProperty<bool> KeyFieldsFirst{this, true};
};

enum class TvqLinkManipulations { lmAllow, lmDeny, lmAllowRelationsOnly };

// Which links the user may make.
class TvqLinkOptions : public TvqUpdatablePersistent {
public:
    // Copies the complete set: the class has three settings and the list names all three.
    void Assign(const TvqLinkOptions& source);

    TvqProperty<TvqLinkManipulations> LinkManipulations{this, TvqLinkManipulations::lmAllow};
    TvqProperty<bool> CreateLinksFromRelations{this, true};
    TvqProperty<bool> LinkCompatibleTypesOnly{this, false};
};
