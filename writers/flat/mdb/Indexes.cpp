#include "writers/flat/mdb/Indexes.h"

#include <algorithm>
#include <set>
#include <span>

namespace jet {

namespace {

constexpr char kKeyStart = 0x7F;
constexpr char kNoAccent = 0x02;
constexpr size_t kEntryEndsOffset = 27;
constexpr size_t kEntriesOffset = 480;
constexpr size_t kRoomForEntries = kPageSize - kEntriesOffset;

struct TSortCode {
    std::string Weight;
    char Accent = kNoAccent;
};

std::optional<TSortCode> AsciiSortCode(QChar c) {
    constexpr std::string_view kLetterWeights = "JLMOQSUWY[\\^`bdfhikmoqsuvx";
    constexpr QStringView kSigns = u" #$%&()*,/:;?@\\+<=>";
    constexpr std::string_view kSignWeights =
        "\x07\x0C\x0E\x10\x12\x14\x16\x18\x1A\x1E\x20\x22\x24\x26\x29\x2C\x2E\x30\x32";
    constexpr QStringView kRareSigns = u"^_{|}~";
    constexpr std::string_view kRareSignWeights = "\x02\x03\x09\x0B\x0D\x0F";

    if (c.unicode() < 0x80 && c.isLetter())
        return TSortCode{{kLetterWeights[c.toUpper().unicode() - u'A']}};
    if (c >= u'0' && c <= u'9')
        return TSortCode{{static_cast<char>(0x36 + 2 * c.digitValue())}};
    if (const qsizetype sign = kSigns.indexOf(c); sign >= 0)
        return TSortCode{{kSignWeights[sign]}};
    if (const qsizetype sign = kRareSigns.indexOf(c); sign >= 0)
        return TSortCode{{0x2B, kRareSignWeights[sign]}};
    return std::nullopt;
}

std::optional<TSortCode> SortCode(QChar c) {
    if (c < u'À' || c > u'ÿ' || !c.isLetter())
        return AsciiSortCode(c);
    switch (c.toLower().unicode()) {
    case u'æ': return TSortCode{"\x4A\x51"};
    case u'þ': return TSortCode{"\x6D\x57"};
    case u'ß': return TSortCode{"\x6B\x6B"};
    case u'ø': return TSortCode{"\x64", 0x21};
    case u'ð': return TSortCode{"\x4F", 0x68};
    }
    // Grave, acute, circumflex, tilde, diaeresis, ring and cedilla.
    constexpr QStringView kAccents = u"\u0300\u0301\u0302\u0303\u0308\u030A\u0327";
    constexpr std::string_view kAccentCodes = "\x0F\x0E\x12\x19\x13\x1A\x1C";
    const QString letterAndAccent = c.decomposition();
    return TSortCode{AsciiSortCode(letterAndAccent[0])->Weight, kAccentCodes[kAccents.indexOf(letterAndAccent[1])]};
}

using TEntries = std::span<const std::string>;

struct TLinks {
    TPageNumber Previous = 0;
    TPageNumber Next = 0;
    TPageNumber LastChild = 0;  // only a node has one
};

std::string IndexPage(TPageNumber definitionPage, TEntries entries, TLinks links) {
    const bool isNode = links.LastChild != 0;
    std::string page = NewPage(isNode ? TPageType::IndexNode : TPageType::IndexLeaf);
    size_t size = 0;
    for (const std::string& entry : entries) {
        PutAt(page, kEntriesOffset + size, entry);
        size += entry.size();
        SetBit(page, kEntryEndsOffset, size);
    }
    PutAt(page, 2,
          Pack(U16(kRoomForEntries - size), definitionPage, U32(0), links.Previous, links.Next, links.LastChild, U16(0),
               U8(isNode)));
    return page;
}

std::vector<TEntries> SplitIntoLeaves(TEntries entries) {
    std::vector<TEntries> leaves;
    do {
        size_t count = 0;
        for (size_t size = 0; count < entries.size() && (size += entries[count].size()) <= kRoomForEntries;)
            ++count;
        leaves.push_back(entries.first(count));
        entries = entries.subspan(count);
    } while (!entries.empty());
    return leaves;
}

}  // namespace

size_t TIndex::KeyCount() const {
    std::set<std::string_view> keys;
    for (const std::string_view entry : Entries)
        keys.insert(entry.substr(0, entry.size() - sizeof(TRowPointer)));
    return keys.size();
}

std::string LongKey(U32 value) {
    return std::string(Pack(kKeyStart, BigEndian(value ^ 0x80000000)));
}

std::optional<std::string> TextKey(const QString& text) {
    QStringView rest = text;
    while (rest.endsWith(u' '))
        rest.chop(1);
    std::string weights;
    std::string accents;
    std::string hyphens;  // they have no weight, and count only where all else is equal
    for (const QChar c : rest) {
        if (c == u'-') {
            hyphens += Pack(BigEndian(U16(0x8007 + 4 * accents.size())), U8(0x06), U8(0x82));
        } else if (const std::optional<TSortCode> code = SortCode(c)) {
            weights += code->Weight;
            accents += code->Accent;
        } else {
            return std::nullopt;
        }
    }
    accents.erase(accents.find_last_not_of(kNoAccent) + 1);
    return kKeyStart + weights + '\x01' + accents + (hyphens.empty() ? "" : "\x01\x01\x01" + hyphens) + '\0';
}

bool FitsIndex(size_t keyCount, size_t totalSize, size_t largestSize) {
    const size_t largestEntry = largestSize + sizeof(TRowPointer);
    const size_t fullLeaves = (totalSize + keyCount * sizeof(TRowPointer)) / (kRoomForEntries - largestEntry);
    return fullLeaves * (largestEntry + sizeof(TPageNumber)) <= kRoomForEntries;
}

TPageList WriteIndex(TPageFile& file, TPageNumber definitionPage, const TIndex& index) {
    std::vector<std::string> entries = index.Entries;
    std::ranges::sort(entries);
    const std::vector<TEntries> leaves = SplitIntoLeaves(entries);
    if (leaves.size() == 1) {
        file.Write(index.Root, IndexPage(definitionPage, entries, {}));
        return {index.Root};
    }

    TPageList pages(leaves.size());
    std::ranges::generate(pages, [&] { return file.Allocate(); });
    std::vector<std::string> nodeEntries;
    for (size_t i = 0; i < leaves.size(); ++i) {
        const bool isLast = i + 1 == leaves.size();
        file.Write(pages[i], IndexPage(definitionPage, leaves[i], {i ? pages[i - 1] : 0, isLast ? 0 : pages[i + 1]}));
        if (!isLast)
            nodeEntries.emplace_back(leaves[i].back()).append(Pack(BigEndian(pages[i])));
    }
    file.Write(index.Root, IndexPage(definitionPage, nodeEntries, {.LastChild = pages.back()}));
    pages.push_back(index.Root);
    return pages;
}

}  // namespace jet
