/*
 * Collects the distinct fonts, number formats and XFs of a workbook and converts between them and
 * their records. A style travels as encoded record bytes: MakeCellStyle produces them, Add
 * replaces them by indexes, and Records writes them out unchanged. Load rebuilds the same lists
 * from an existing workbook, so that earlier indexes remain valid for At and further styles can be
 * added. This depends on Load skipping exactly the standard records that Records puts first.
 */
#include "writers/flat/xls/CellStyles.h"

#include <algorithm>

#include "framework/CoreDataWriter.h"
#include "platform/system/StringFunx.h"
#include "writers/flat/xls/ExcelWriterProperties.h"

namespace biff {

namespace {

// Every workbook begins with these, and no font has the index 4.
constexpr size_t kStandardFonts = 4;
constexpr size_t kFirstOwnFont = 5;
constexpr size_t kFirstOwnFormat = 164;
constexpr size_t kFirstOwnXf = kDefaultXf + 1;
constexpr U16 kGeneralFormat = 0;

constexpr size_t kMaxFonts = 500;
constexpr size_t kMaxFormats = 200;
constexpr size_t kMaxXfs = 4000;
constexpr int kMaxFormatLength = 255;

// Fonts are compared by these bytes, so two that differ only beyond the limits, such as in the
// 32nd character of the name, become one. Sizes are in twentieths of a point: 10 points give 200,
// and the upper limit keeps the product within 16 bits.
std::string FontBody(const TExcelFont& font) {
    constexpr int kTwipsAPoint = 20;
    constexpr int kMaxSize = 409;
    constexpr int kMaxNameLength = 31;
    constexpr U16 kAutomaticColor = 0x7FFF;
    constexpr U8 kDefaultCharset = 1;
    const TFontStyles style = font.FontStyle;
    return std::string(Pack(U16(std::clamp(font.FontSize, 1, kMaxSize) * kTwipsAPoint),
                            U16((style & fsItalic ? 0x02 : 0) | (style & fsStrikeOut ? 0x08 : 0)), kAutomaticColor,
                            U16(style & fsBold ? 700 : 400), U16(0), U8(style & fsUnderline ? 1 : 0), U8(0),
                            kDefaultCharset, U8(0))) +
           ShortString(font.FontName.isEmpty() ? "Arial" : font.FontName.left(kMaxNameLength));
}

enum class TXfKind : U16 { Cell = 0x0001, Style = 0xFFF5 };

constexpr U8 kWraps = 0x08;  // of the alignment

// Wrapping sets two bits: one in the alignment, which becomes 0x28, and one in the flags that mark
// the alignment as the XF's own, so that 0x0C becomes 0x1C.
auto XfRecord(U16 font, U16 format, TXfKind kind, U8 attributeFlags, bool wraps = false) {
    constexpr U8 kAlignedAtBottom = 0x20;
    constexpr U8 kOwnAlignment = 0x10;
    constexpr U16 kAutomaticFill = 0x20C0;
    return Record(TRecordType::Xf, font, format, kind, U8(kAlignedAtBottom | (wraps ? kWraps : 0)), U16(0),
                  U8(attributeFlags | (wraps ? kOwnAlignment : 0)), U32(0), U32(0), kAutomaticFill);
}

template <typename Item>
U16 IndexOf(std::vector<Item>& items, const Item& item, size_t firstIndex, size_t maxCount) {
    const auto position = static_cast<size_t>(std::ranges::find(items, item) - items.begin());
    // The list never exceeds maxCount, so this position means that it is full and lacks the item.
    // An item already in a full list is still found.
    if (position == maxCount)
        throw EDataWriterError("The workbook has too many different fonts and number formats.");
    if (position == items.size())
        items.push_back(item);
    return U16(firstIndex + position);
}

template <typename Item>
const Item& ItemAt(const std::vector<Item>& items, size_t index, size_t firstIndex) {
    // The first comparison must come first, as the subtraction would wrap for a smaller index.
    CheckIntact(index >= firstIndex && index - firstIndex < items.size());
    return items[index - firstIndex];
}

}  // namespace

bool IsGeneralFormat(const QString& numberFormat) {
    return !HasNonBlankText(numberFormat) || SameText(numberFormat, u"General");
}

TCellStyle MakeCellStyle(const TExcelFont& font, const QString& numberFormat, bool wraps) {
    if (numberFormat.size() > kMaxFormatLength)
        throw EDataWriterError(Format("A number format has at most %d characters.", kMaxFormatLength));
    // An empty string stands for the general format, which has no FORMAT record of its own; Add
    // maps it to format 0.
    return {FontBody(font), IsGeneralFormat(numberFormat) ? "" : LongString(numberFormat), wraps};
}

// Font and format are resolved first, because XFs are compared by those indexes. In a new
// workbook, a first style with its own format gets font 5, format 164 and XF 16.
U16 TCellStyles::Add(const TCellStyle& style) {
    const U16 font = IndexOf(fonts_, style.Font, kFirstOwnFont, kMaxFonts);
    const U16 format = style.NumberFormat.empty() ? kGeneralFormat
                                                  : IndexOf(formats_, style.NumberFormat, kFirstOwnFormat, kMaxFormats);
    return IndexOf(xfs_, {font, format, style.Wraps}, kFirstOwnXf, kMaxXfs);
}

// Fonts and XFs have no number in their records and are known by their position, so the order here
// must match the kFirstOwn constants. Only a FORMAT record states its number.
std::string TCellStyles::Records() const {
    constexpr U8 kOnlyFontCounts = 0xF4;
    constexpr U8 kOwnFontAndFormat = 0x0C;
    std::string records;
    for (size_t i = 0; i < kStandardFonts; ++i)
        records += RecordWithBody(TRecordType::Font, FontBody({.FontName = ""}));
    for (const std::string& font : fonts_)
        records += RecordWithBody(TRecordType::Font, font);
    for (size_t i = 0; i < formats_.size(); ++i)
        records += RecordWithBody(TRecordType::Format, std::string(Pack(U16(kFirstOwnFormat + i))) + formats_[i]);
    // XFs 0 to 14 are styles; the cell XF after them is number 15, kDefaultXf.
    for (size_t i = 0; i < kDefaultXf; ++i)
        records += XfRecord(0, kGeneralFormat, TXfKind::Style, i == 0 ? 0 : kOnlyFontCounts);
    records += XfRecord(0, kGeneralFormat, TXfKind::Cell, 0);
    for (const TXf& xf : xfs_)
        records += XfRecord(xf.Font, xf.Format, TXfKind::Cell, kOwnFontAndFormat, xf.Wraps);
    return records += Record(TRecordType::Style, U16(0x8000), U8(0), U8(0xFF));  // the first XF is "Normal"
}

// Must see the records in the order of the file, since the counters tell the standard ones from
// our own: the first 4 fonts and 16 XFs are passed over.
void TCellStyles::Load(TRecordType type, TByteReader body) {
    if (type == TRecordType::Font && ++fontsLoaded_ > kStandardFonts) {
        fonts_.emplace_back(body.Rest());
    } else if (type == TRecordType::Format) {
        // Drops the stored number. The position in the list replaces it, as Records numbers
        // formats without gaps.
        formats_.emplace_back(TByteReader(body.Rest(), sizeof(U16)).Rest());
    } else if (type == TRecordType::Xf && ++xfsLoaded_ > kFirstOwnXf) {
        const U16 font = body.Take<U16>();
        const U16 format = body.Take<U16>();
        body.Take<U16>();  // kind and protection
        xfs_.push_back({font, format, (body.Take<U8>() & kWraps) != 0});
    }
    // Also keeps the lists within the bound on which IndexOf relies.
    CheckIntact(fonts_.size() <= kMaxFonts && formats_.size() <= kMaxFormats && xfs_.size() <= kMaxXfs);
}

TCellStyle TCellStyles::At(U16 xf) const {
    // Only XFs that Add gave out are found here; kDefaultXf does not pass the check.
    const auto [font, format, wraps] = ItemAt(xfs_, xf, kFirstOwnXf);
    return {ItemAt(fonts_, font, kFirstOwnFont),
            format == kGeneralFormat ? "" : ItemAt(formats_, format, kFirstOwnFormat), wraps};
}

}  // namespace biff
