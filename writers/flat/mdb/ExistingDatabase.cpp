#include "writers/flat/mdb/ExistingDatabase.h"

#include <algorithm>

#include "framework/SealedFile.h"
#include "platform/system/OutputFile.h"
#include "writers/flat/mdb/TableDefinition.h"

namespace jet {

namespace {

size_t RowCountOf(std::string_view page) {
    return NumberAt<U16>(page, TRowPages::kSlotsOffset - 2);
}

std::string_view RowOf(std::string_view page, size_t slot) {
    const auto startOf = [&](size_t row) { return NumberAt<U16>(page, TRowPages::kSlotsOffset + 2 * row); };
    CheckIntact(slot < RowCountOf(page));
    const size_t start = startOf(slot);
    const size_t end = slot == 0 ? kPageSize : startOf(slot - 1);
    CheckIntact(start <= end);
    return TByteReader(page, start).Bytes(end - start);
}

void AppendMembers(TPageList& members, TPageNumber first, std::string_view bitmap) {
    for (U32 bit = 0; bit < 8 * bitmap.size(); ++bit) {
        if (bitmap[bit / 8] >> bit % 8 & 1)
            members.push_back(first + bit);
    }
}

// Finds the tables and the pages of each. No page may belong to two things, which also ends every chain.
class TDatabaseReader {
public:
    explicit TDatabaseReader(TSealedFile& file) : file_(file) {
        const auto size = static_cast<size_t>(file.Size());
        CheckIntact(size % kPageSize == 0 && size / kPageSize >= kFixedPages && size / kPageSize <= kMaxPages);
        used_.assign(kFixedPages, true);
        used_.resize(size / kPageSize);
    }

    TDatabaseContent Read() {
        TDatabaseContent content{file_.Read(0, kPageSize)};
        TPageList catalogPages;
        for (const TPageNumber number : ReadMap(kSystemMapsPage << 8, catalogPages)) {
            Claim(number, catalogPages);
            const std::string page = ReadPage(number, TPageType::Rows);
            for (size_t slot = 0; slot < RowCountOf(page); ++slot) {
                if (std::optional<TCatalogEntry> table = ReadCatalogEntry(RowOf(page, slot))) {
                    table->Pages = ReadTablePages(table->Definition);
                    content.Tables.push_back(std::move(*table));
                }
            }
        }
        CheckIntact(FitsCatalog(content.Tables));
        for (const TPageNumber number : catalogPages)
            used_[number] = false;
        content.Used = std::move(used_);
        return content;
    }

private:
    std::string ReadPage(TPageNumber number, TPageType type) {
        std::string page = file_.Read(static_cast<int64_t>(number * kPageSize), kPageSize);
        CheckIntact(NumberAt<TPageType>(page, 0) == type);
        return page;
    }

    void Claim(TPageNumber number, TPageList& owner) {
        CheckIntact(number < used_.size() && !used_[number]);
        used_[number] = true;
        owner.push_back(number);
    }

    // Gives the members, and claims the bitmap pages.
    TPageList ReadMap(TRowPointer pointer, TPageList& owner) {
        const std::string page = ReadPage(pointer >> 8, TPageType::Rows);
        TByteReader map(RowOf(page, pointer & 0xFF));
        CheckIntact(map.Rest().size() == kMapSize);
        TPageList members;
        if (map.Take<TMapForm>() == TMapForm::Inline) {
            const auto first = map.Take<TPageNumber>();
            AppendMembers(members, first, map.Rest());
            return members;
        }
        for (TPageNumber first = 0; !map.Rest().empty(); first += kPagesABitmapPage) {
            if (const auto bitmapPage = map.Take<TPageNumber>()) {
                Claim(bitmapPage, owner);
                AppendMembers(members, first, ReadPage(bitmapPage, TPageType::Bitmap).substr(kBitmapPageHeaderSize));
            }
        }
        return members;
    }

    TPageList ReadTablePages(TPageNumber definitionPage) {
        constexpr size_t kMaxDefinitionPages = 16;
        TPageList pages;
        std::string definition;
        for (TPageNumber number = definitionPage; number != 0;) {
            Claim(number, pages);
            CheckIntact(pages.size() <= kMaxDefinitionPages);
            const std::string page = ReadPage(number, TPageType::Definition);
            definition += page.substr(kDefinitionPageHeaderSize);
            number = NumberAt<TPageNumber>(page, 4);
        }

        TPageNumber mapsPage = 0;
        for (const TMapPair maps : ReadMapPairs(definition)) {
            for (const TPageNumber number : {maps.Owned >> 8, maps.WithRoom >> 8}) {
                if (std::exchange(mapsPage, number) != number)
                    Claim(number, pages);
            }
            for (const TPageNumber member : ReadMap(maps.Owned, pages))
                Claim(member, pages);
        }
        return pages;
    }

    TSealedFile& file_;
    std::vector<bool> used_;
};

}  // namespace

TDatabaseContent CopyExistingDatabase(TOutputFile& out) {
    constexpr int64_t kBlockSize = 256 * 1024;
    TSealedFile file(out, kSealOffset);
    TDatabaseContent content = TDatabaseReader(file).Read();
    for (int64_t offset = 0; offset < file.Size(); offset += kBlockSize)
        out.Write(file.Read(offset, std::min(kBlockSize, file.Size() - offset)));
    return content;
}

}  // namespace jet
