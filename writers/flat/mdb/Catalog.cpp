/*
 * Writes the system tables of a database and reads back the entries of the user's tables from
 * them. WriteCatalog lists the built-in objects first and then the user's tables, each with its
 * permissions, and adds the index entries row by row. FitsCatalog tells beforehand whether the
 * index of names will hold them all. ReadCatalogEntry reverses AddObject and depends on the order
 * and widths of the columns of MSysObjects, so these must change together.
 */
#include "writers/flat/mdb/Catalog.h"

#include <algorithm>

#include "writers/flat/mdb/Header.h"
#include "writers/flat/mdb/TableWriter.h"

namespace jet {

namespace {

using enum TType;
using enum TAccount;

// The id of a table is also the page of its definition, for these four as for the user's tables.
constexpr U32 kObjectsId = 2;
constexpr U32 kAcesId = 3;
constexpr U32 kQueriesId = 4;
constexpr U32 kRelationshipsId = 5;
constexpr U32 kRootId = 0x0F000000;
constexpr U32 kTablesFolderId = 0x0F000001;
constexpr U32 kDatabasesFolderId = 0x0F000002;
constexpr U32 kRelationshipsFolderId = 0x0F000003;
constexpr U32 kDatabaseId = 0x10000000;

constexpr U32 kSystemFlag = 0x80000000;
constexpr qsizetype kMaxNameLength = 64;

// The underlying type sets the width of the Type column: AddObject packs the value as it is, and
// ReadCatalogEntry skips as many bytes.
enum class TObjectType : U16 { Table = 1, Database = 2, Folder = 3 };

struct TObject {
    U32 Id;
    U32 ParentId;
    QStringView Name;
    TObjectType Type;
    TAccount Owner = Engine;
    // Marks the built-in objects. ReadCatalogEntry passes over rows with this bit, so a user's
    // table must be written without it.
    U32 Flags = kSystemFlag;
};

constexpr TObject kSystemObjects[] = {
    {kTablesFolderId, kRootId, u"Tables", TObjectType::Folder},
    {kDatabasesFolderId, kRootId, u"Databases", TObjectType::Folder},
    {kRelationshipsFolderId, kRootId, u"Relationships", TObjectType::Folder},
    {kDatabaseId, kDatabasesFolderId, u"MSysDb", TObjectType::Database, Admin},
    {kObjectsId, kTablesFolderId, u"MSysObjects", TObjectType::Table},
    {kAcesId, kTablesFolderId, u"MSysACEs", TObjectType::Table},
    {kQueriesId, kTablesFolderId, u"MSysQueries", TObjectType::Table},
    {kRelationshipsId, kTablesFolderId, u"MSysRelationships", TObjectType::Table},
};

struct TPermission {
    U32 ObjectId;
    TAccount Account;
    U32 Rights;
    bool Inheritable = false;
};

constexpr U32 kOwnerRights = 0xF00FE;
constexpr U32 kUsersRights = 0xFFEFF;

constexpr TPermission kSystemPermissions[] = {
    {kObjectsId, Admin, 0x60000},
    {kAcesId, Admin, 0x60000},
    {kQueriesId, Admin, 0x60000},
    {kRelationshipsId, Admin, 0xE0000},
    {kTablesFolderId, Creator, kOwnerRights, true},
    {kTablesFolderId, Admin, 0x60001},
    {kRelationshipsFolderId, Creator, kOwnerRights, true},
    {kRelationshipsFolderId, Admin, 0x60001},
    {kDatabasesFolderId, Admin, 0x60000},
    {kDatabaseId, Admin, 0x6000E},
    {kDatabaseId, Users, 0xE},
    {kQueriesId, Users, 0x14},
    {kRelationshipsId, Users, 0x14},
    {kObjectsId, Users, 0x14},
    {kTablesFolderId, Users, kUsersRights, true},
    {kRelationshipsFolderId, Users, 0xFFFFF, true},
};

// clang-format off
TTableDefinition MSysObjects() {
    // In an index, the braces hold the positions of its columns: {1, 2} are ParentId and Name. The
    // last number is its root page. The roots of the four tables take pages 7 to 13, right behind
    // the maps page, which is why kFixedPages is 14.
    return {kObjectsId,
            {{"Id", Long}, {"ParentId", Long}, {"Name", Text}, {"Type", Int}, {"DateCreate", DateTime},
             {"DateUpdate", DateTime}, {"Owner", Binary}, {"Flags", Long}, {"Database", Memo}, {"Connect", Memo},
             {"ForeignName", Text}, {"RmtInfoShort", Binary}, {"RmtInfoLong", Ole}, {"Lv", Ole}, {"LvProp", Ole},
             {"LvModule", Ole}, {"LvExtra", Ole}},
            true,
            {{"ParentIdName", {1, 2}, 0x81, false, 7}, {"Id", {0}, 0x81, true, 8}}};
}

TTableDefinition MSysACEs() {
    return {kAcesId,
            {{"ObjectId", Long}, {"SID", Binary}, {"ACM", Long}, {"FInheritable", Bool}},
            true,
            {{"ObjectId", {0}, 0x88, false, 9}}};
}

TTableDefinition MSysQueries() {
    return {kQueriesId,
            {{"ObjectId", Long}, {"Attribute", Byte}, {"Order", Binary}, {"Name1", Text}, {"Name2", Text},
             {"Expression", Memo}, {"Flag", Int}, {"LvExtra", Long}},
            true,
            {{"ObjectIdAttribute", {0, 1, 2}, 0x81, true, 10}}};
}

TTableDefinition MSysRelationships() {
    return {kRelationshipsId,
            {{"szRelationship", Text}, {"grbit", Long}, {"ccolumn", Long}, {"icolumn", Long}, {"szObject", Text},
             {"szColumn", Text}, {"szReferencedObject", Text}, {"szReferencedColumn", Text}},
            true,
            {{"szRelationship", {0}, 0x82, false, 11}, {"szObject", {4}, 0x82, false, 12},
             {"szReferencedObject", {6}, 0x82, false, 13}}};
}
// clang-format on

std::string NameKey(const TObject& object) {
    // Throws for a name without a key. The built-in names have one, and those of the user's tables
    // are checked in CheckNewTable or ReadCatalogEntry.
    return TextKey(object.Name.toString()).value();
}

void AddObject(TTableWriter& objects, std::string_view headerPage, const TObject& object, double created) {
    // The numbers are positions in the columns of MSysObjects. The columns from Database on are
    // left null.
    objects.Put(0, Pack(object.Id));
    objects.Put(1, Pack(object.ParentId));
    objects.Put(2, Utf16Bytes(object.Name));
    objects.Put(3, Pack(object.Type));
    objects.Put(4, Pack(created));
    objects.Put(5, Pack(created));
    objects.Put(6, Pack(SecurityId(headerPage, object.Owner)));
    objects.Put(7, Pack(object.Flags));
    const TRowPointer row = objects.EndRow();
    // The key joins the parts in the order of the index columns, the parent's id before the name.
    // The row must be ended first, since only EndRow tells where it lies.
    objects.Index(0).Add(LongKey(object.ParentId) + NameKey(object), row);
    objects.Index(1).Add(LongKey(object.Id), row);
}

void AddPermission(TTableWriter& aces, std::string_view headerPage, const TPermission& permission) {
    aces.Put(0, Pack(permission.ObjectId));
    aces.Put(1, Pack(SecurityId(headerPage, permission.Account)));
    aces.Put(2, Pack(permission.Rights));
    aces.PutBool(3, permission.Inheritable);
    aces.Index(0).Add(LongKey(permission.ObjectId), aces.EndRow());
}

}  // namespace

bool IsSystemTable(std::string_view key) {
    return std::ranges::any_of(kSystemObjects, [&](const TObject& object) {
        return object.Type == TObjectType::Table && NameKey(object) == key;
    });
}

// The index of the names is the first to be full.
bool FitsCatalog(std::span<const TCatalogEntry> tables, std::string_view newKey) {
    size_t count = 0;
    size_t totalSize = 0;
    size_t largestSize = 0;
    // Counts an entry as AddObject makes it. The key of the parent's id is as long for any id, so
    // that of 0 serves for the size.
    const auto add = [&, parentSize = LongKey(0).size()](std::string_view key) {
        ++count;
        totalSize += parentSize + key.size();
        largestSize = std::max(largestSize, parentSize + key.size());
    };
    for (const TObject& object : kSystemObjects)
        add(NameKey(object));
    for (const TCatalogEntry& table : tables)
        add(table.Key);
    // Without a new key, only the tables that are already listed are counted.
    if (!newKey.empty())
        add(newKey);
    return FitsIndex(count, totalSize, largestSize);
}

void WriteCatalog(TPageFile& file, std::string_view headerPage, std::span<const TCatalogEntry> tables, double now) {
    TTableWriter objects(file, MSysObjects());
    TTableWriter aces(file, MSysACEs());
    for (const TObject& object : kSystemObjects)
        AddObject(objects, headerPage, object, now);
    for (const TPermission& permission : kSystemPermissions)
        AddPermission(aces, headerPage, permission);
    for (const TCatalogEntry& table : tables) {
        // The flags of 0 mark the table as the user's, and its definition page becomes its id.
        AddObject(objects, headerPage, {table.Definition, kTablesFolderId, table.Name, TObjectType::Table, Admin, 0},
                  table.Created);
        AddPermission(aces, headerPage, {table.Definition, Admin, kOwnerRights});
        AddPermission(aces, headerPage, {table.Definition, Users, kUsersRights});
    }

    // The maps of all four tables go on one fixed page. MSysObjects must be finished first,
    // because its map is expected as the first on that page.
    TRowPages maps(file, 0, kSystemMapsPage);
    objects.Finish(maps);
    aces.Finish(maps);
    // These two stay empty, but need their definitions, maps and index roots all the same.
    TTableWriter(file, MSysQueries()).Finish(maps);
    TTableWriter(file, MSysRelationships()).Finish(maps);
    maps.EndPage();
}

std::optional<TCatalogEntry> ReadCatalogEntry(std::string_view row) {
    // Behind the data: a start for each of the 11 variable fields and their end, their number, and 3 bytes of flags.
    constexpr size_t kNameEndFromRowEnd = 3 + 2 + 2 * 2;
    // Skips the number of fields at the start of the row. The fixed columns follow in their order,
    // wherever the variable ones stand between them.
    TByteReader fields(row, sizeof(U16));
    TCatalogEntry table{.Definition = fields.Take<U32>()};
    // The parent's id and the type.
    fields.Bytes(sizeof(U32) + sizeof(TObjectType));
    table.Created = fields.Take<double>();
    fields.Take<double>();
    if (fields.Take<U32>() & kSystemFlag)
        return std::nullopt;

    // Name is the first variable field, so it starts where the fixed ones end: 2 + 4 + 4 + 2 + 8 +
    // 8 + 4 = 32.
    const size_t nameStart = row.size() - fields.Rest().size();
    // The starts are stored backwards, so the second one, which is the end of Name, lies 9 bytes
    // before the end of the row. For "Orders" it is 44, and (44 - 32) / 2 gives 6 characters.
    const size_t nameEnd = NumberAt<U16>(row, row.size() - kNameEndFromRowEnd);
    CheckIntact(nameEnd > nameStart);
    table.Name = fields.Utf16((nameEnd - nameStart) / 2);
    const std::optional<std::string> key = TextKey(table.Name);
    CheckIntact(key && table.Name.size() <= kMaxNameLength);
    table.Key = *key;
    return table;
}

}  // namespace jet
