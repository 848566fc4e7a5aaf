/*
 * Turns a TTableDefinition into its chain of definition pages, and reads the usage map pointers
 * back out of such bytes. WriteDefinition has Definition build everything as one string and only
 * then cuts that into pages, so the parts need not know where a page ends. The reader steps over
 * the same layout by fixed sizes and stored lengths, so a change to the order or size of a part
 * must be made on both sides.
 */
#include "writers/flat/mdb/TableDefinition.h"

#include <algorithm>
#include <numeric>

namespace jet {

namespace {

constexpr U32 kStamp = 0x659;
constexpr U16 kSortOrderGeneral = 0x409;
constexpr U16 kEndOfLongFields = 0xFFFF;
constexpr size_t kFieldDescriptorSize = 25;
// Within the definition, which begins behind the header of its first page.
constexpr size_t kFieldCountOffset = 33;
constexpr size_t kMapsOffset = 47;

// The length counts bytes, not characters: "Owner" gives 10 and then 10 bytes of UTF-16.
// ReadMapPairs needs it to skip the names.
std::string Name(const QString& name) {
    return std::string(Pack(U16(2 * name.size()))).append(Utf16Bytes(name));
}

// The numbers of the items, in their own order or in that of their names.
template <typename Item>
std::vector<size_t> Order(const std::vector<Item>& items, bool byName) {
    std::vector<size_t> numbers(items.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    if (byName)
        std::ranges::sort(numbers, {}, [&](size_t number) { return items[number].Name.toUpper(); });
    return numbers;
}

std::string Head(const TTableDefinition& table) {
    const auto fieldCount = U16(table.Fields.size());
    const auto indexCount = U32(table.Indexes.size());
    std::string head(Pack(U32(0), kStamp, table.RowCount, U32(0), U32(1)));
    // Five numbers make 20 bytes, and zeros fill up to 32. The table type then lands at 32, the
    // field count at 33 and, 14 bytes further, the map pointers at kMapsOffset.
    head.resize(kFieldCountOffset - 1);
    return head +=
           Pack(table.IsSystem ? 'S' : 'N', fieldCount, U16(std::ranges::count_if(table.Fields, &TField::IsVariable)),
                fieldCount, indexCount, indexCount, table.Maps.Owned, table.Maps.WithRoom);
}

U8 FieldFlags(const TField& field, bool isSystem) {
    constexpr U8 kFixed = 0x01;
    constexpr U8 kNullable = 0x02;
    constexpr U8 kSystem = 0x10;
    constexpr U8 kSecurityId = 0x20;
    const bool isSecurityId = isSystem && (field.Name == "Owner" || field.Name == "SID");
    return kNullable | (field.IsVariable() ? 0 : kFixed) | (isSystem ? kSystem : 0) | (isSecurityId ? kSecurityId : 0);
}

// The places are summed over the fields before this one. Behind a 4-byte number and a text, a
// third field gets one variable field before it and the fixed offset 4. TTableWriter's offsets are
// larger by 2, as they include the field count that begins a row.
auto FieldDescriptor(const TTableDefinition& table, size_t number) {
    const TField& field = table.Fields[number];
    size_t variablesBefore = 0;
    size_t fixedOffset = 0;
    for (const TField& earlier : std::span(table.Fields).first(number)) {
        variablesBefore += earlier.IsVariable();
        fixedOffset += earlier.FixedSize();
    }
    // In bytes, so a text of up to 50 characters gives 100. A fixed field that takes no bytes in
    // the row still gives 1.
    const size_t length = field.IsLong()       ? 0
                          : field.IsVariable() ? 2 * field.MaxLength
                                               : std::max<size_t>(field.FixedSize(), 1);
    const bool mayBeCompressed = field.Type == TType::Text && !table.IsSystem;
    // The parts must add up to kFieldDescriptorSize, by which ReadMapPairs skips them. A Numeric
    // field has its scale in the high byte and its precision in the low one, so 18 digits with 2
    // decimals give 0x0212; other types have the sort order there.
    return Pack(field.Type, kStamp, U16(number), U16(variablesBefore), U16(table.IsSystem ? 0 : number),
                field.Type == TType::Numeric ? U16(field.Scale << 8 | field.Precision) : kSortOrderGeneral, U16(0),
                FieldFlags(field, table.IsSystem), U8(mayBeCompressed), U32(0),
                U16(field.FixedSize() > 0 ? fixedOffset : 0), U16(length));
}

std::string PhysicalIndex(const TIndex& index, TRowPointer map) {
    constexpr size_t kKeyFields = 10;
    constexpr U8 kAscending = 1;
    std::string record(Pack(U32(0x783)));
    // The record has a fixed length: key slots without a field are filled with 0xFFFF and a zero.
    for (size_t i = 0; i < kKeyFields; ++i)
        record += i < index.Fields.size() ? Pack(index.Fields[i], kAscending) : Pack(U16(0xFFFF), U8(0));
    return record += Pack(map, index.Root, U32(0), index.Flags, U8(0), U32(0));
}

auto LogicalIndex(const TIndex& index, size_t number) {
    constexpr U32 kNoRelationship = 0xFFFFFFFF;
    return Pack(kStamp, U32(number), U32(number), U8(0), kNoRelationship, U32(0), U16(0x0404), U8(index.IsPrimary),
                U32(0));
}

std::string Indexes(const TTableDefinition& table) {
    std::string records;
    for (size_t number = 0; number < table.Indexes.size(); ++number)
        records += PhysicalIndex(table.Indexes[number], table.IndexMaps[number]);
    std::string names;
    // Physical records go by index number, logical ones by name. Collecting the names in the same
    // loop keeps the nth name with the nth logical record, although all names stand behind all
    // records.
    for (const size_t number : Order(table.Indexes, true)) {
        records += LogicalIndex(table.Indexes[number], number);
        names += Name(table.Indexes[number].Name);
    }
    return records + names;
}

std::string Definition(const TTableDefinition& table) {
    std::string definition = Head(table);
    for (const TIndex& index : table.Indexes)
        definition += Pack(U32(0), U32(index.KeyCount()), U32(0));
    std::string names;
    std::string longFields;
    // Sorting changes only where a descriptor stands; it still carries the field's own number. The
    // names must follow in the same order as the descriptors.
    for (const size_t number : Order(table.Fields, table.IsSystem)) {
        definition += FieldDescriptor(table, number);
        names += Name(table.Fields[number].Name);
        if (const auto maps = table.LongFieldMaps.find(number); maps != table.LongFieldMaps.end())
            longFields += Pack(U16(number), maps->second.Owned, maps->second.WithRoom);
    }
    definition.append(names).append(Indexes(table)).append(longFields).append(Pack(kEndOfLongFields));
    // Fills in the length that Head left at zero. It includes the header of the first page but is
    // taken before the closing zeros are added: 300 bytes give 308.
    PutAt(definition, 0, Pack(U32(kDefinitionPageHeaderSize + definition.size())));
    return definition.append(8, '\0');
}

}  // namespace

void WriteDefinition(TPageFile& file, const TTableDefinition& table) {
    constexpr size_t kRoom = kPageSize - kDefinitionPageHeaderSize;
    const std::string definition = Definition(table);
    std::string_view rest = definition;
    for (TPageNumber number = table.Page; number != 0;) {
        const std::string_view piece = rest.substr(0, kRoom);
        rest.remove_prefix(piece.size());
        // The next page is allocated before this one is written, because this one must hold its
        // number. Of 5000 bytes, 4088 go to the first page and 912 to the second, whose next page
        // is 0, which also ends the loop.
        const TPageNumber next = rest.empty() ? 0 : file.Allocate();
        std::string page = NewPage(TPageType::Definition);
        PutAt(page, 2, Pack(U16(kRoom - piece.size()), next));
        PutAt(page, kDefinitionPageHeaderSize, piece);
        file.Write(std::exchange(number, next), page);
    }
}

// The first pair is the table's own, and those of the long fields follow in the order of their
// descriptors. An index would put further records before the descriptors and between the names and
// the long fields, which nothing here skips.
std::vector<TMapPair> ReadMapPairs(std::string_view definition) {
    const size_t fieldCount = NumberAt<U16>(definition, kFieldCountOffset);
    TByteReader rest(definition, kMapsOffset);
    std::vector maps{rest.Take<TMapPair>()};
    rest.Bytes(fieldCount * kFieldDescriptorSize);
    for (size_t i = 0; i < fieldCount; ++i)
        rest.Bytes(rest.Take<U16>());
    // The field number is read only to recognise the end mark, and is then dropped.
    while (rest.Take<U16>() != kEndOfLongFields)
        maps.push_back(rest.Take<TMapPair>());
    return maps;
}

}  // namespace jet
