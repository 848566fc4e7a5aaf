/*
 * Writes rows as UTF-8 text in which every field starts at a fixed character position. BeginRows
 * chooses between the places that the user set and a layout computed from measured widths.
 * WriteDataRow then goes through the fields from left to right, fills the gaps with blanks and has
 * WriteField cut each value to its room. Measuring and writing both send values through the
 * escaper into TCuttingOutput, so that measured and written lengths agree.
 */
#include "writers/flat/TextFileDataWriter.h"

#include <algorithm>
#include <limits>

#include "framework/ExportedObjects.h"
#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"

namespace {

// These three characters also end a line in Unicode and would split a row in some readers, so each
// becomes a blank.
void SpellOnOneLine(std::string& out, char32_t character) {
    const bool endsLine = character == 0x85 || character == 0x2028 || character == 0x2029;
    AppendUtf8(out, endsLine ? ' ' : VisibleCharacter(character));
}

// Counts the characters of well-formed text, and passes on those that there is room for.
struct TCuttingOutput {
    TOutputFile& Out;
    size_t Room = 0;
    size_t Count = 0;

    void Write(std::string_view text) {
        size_t fittingBytes = 0;
        for (const char byte : text) {
            // Continuation bytes have the form 10xxxxxx and are not counted, so they share the
            // fate of their lead byte and no character is split. With room for 1, "aé" passes on
            // one byte and counts 2. Count runs on past Room and across calls, which is how
            // WriteField notices a value that is too long.
            Count += (byte & 0xC0) != 0x80;
            fittingBytes += Count <= Room;
        }
        Out.Write(text.substr(0, fittingBytes));
    }
};

}  // namespace

TTextFileDataWriter::TTextFileDataWriter() : escaper_(SpellOnOneLine, {.LineEnd = " "}) {}

// Places set by the user need no measuring. Otherwise every row counts, because the widest value
// may come last.
int64_t TTextFileDataWriter::RowsToMeasure() const {
    return HasUserLayout() ? 0 : std::numeric_limits<int64_t>::max();
}

size_t TTextFileDataWriter::Measure(const TValue& value, TValueFormatter& formatter) {
    // With a Room of 0 nothing of the value is passed on, only counted.
    TCuttingOutput counter{Out()};
    escaper_.Write(counter, value, formatter);
    return counter.Count + (IsQuoted(value) ? 2 : 0);
}

void TTextFileDataWriter::BeginRows() {
    fields_ = HasUserLayout() ? UserLayout() : MeasuredLayout();
    rowDelimiter_ = properties_.RowDelimiter.toStdString();
    quote_ = QString(properties_.TextProp.QuoteChar).toStdString();
    // Comes last, since the caption row already needs the layout, the delimiter and the quote.
    if (WritesCaptions())
        WriteDataRow(Captions());
}

std::vector<TTextFileDataWriter::TField> TTextFileDataWriter::MeasuredLayout() const {
    std::vector<TField> fields;
    size_t start = 0;
    for (size_t column = 0; column < Columns().size(); ++column) {
        const auto defaultWidth = static_cast<size_t>(DefaultTextWidth(Columns()[column]));
        const size_t width = std::max({defaultWidth, Extents()[column].Caption, Extents()[column].WidestValue});
        fields.push_back({column, start, width});
        // Widths of 10 and 5 with a spacing of 1 start at 0 and 11. A negative spacing counts as
        // 0, as it would wrap around in the unsigned sum.
        start += width + static_cast<size_t>(std::max(properties_.ColumnSpacing, 0));
    }
    return fields;
}

std::vector<TTextFileDataWriter::TField> TTextFileDataWriter::UserLayout() const {
    std::vector<TField> fields;
    // Each place is given away once, since a query can have several columns of one name.
    std::vector<TTextExportedField> places = properties_.ExportedFields;
    for (size_t column = 0; column < Columns().size(); ++column) {
        const QString& name = Columns()[column].Name;
        // An exact name wins over one that only SameText accepts.
        auto place = std::ranges::find(places, name, &TTextExportedField::FieldName);
        if (place == places.end())
            place = std::ranges::find_if(places, [&](const auto& other) { return SameText(other.FieldName, name); });
        if (place == places.end() || place->TextStart < 1 || place->TextWidth < 1)
            throw EDataWriterError(Format("The field '%s' has no position or no width.", name));
        // The user counts positions from 1, the layout from 0.
        fields.push_back({column, static_cast<size_t>(place->TextStart - 1), static_cast<size_t>(place->TextWidth)});
        places.erase(place);
    }

    // Once sorted, comparing neighbours is enough to find an overlap. A field at 0 with width 5
    // allows the next at 5, but not at 4.
    std::ranges::stable_sort(fields, {}, &TField::Start);
    const auto overlap = std::ranges::adjacent_find(
        fields, [](const TField& left, const TField& right) { return left.Start + left.Width > right.Start; });
    if (overlap != fields.end()) {
        throw EDataWriterError(Format("Field '%s' overlaps with previous field '%s'.",
                                      Columns()[overlap[1].Column].Name, Columns()[overlap->Column].Name));
    }
    return fields;
}

void TTextFileDataWriter::WriteDataRow(TRow row) {
    size_t position = 0;
    for (const TField& field : fields_) {
        // The unsigned difference cannot wrap, because the fields are sorted without overlap and
        // WriteField never reports more than the field's width.
        WriteBlanks(field.Start - position);
        position = field.Start + WriteField(field, row[field.Column]);
    }
    // Pads the last field too, so that rows keep the same length.
    WriteBlanks(fields_.back().Start + fields_.back().Width - position);
    Out().Write(rowDelimiter_);
}

bool TTextFileDataWriter::IsQuoted(const TValue& value) const {
    return value.Kind == TValueKind::Text && properties_.TextProp.QuoteText && !properties_.TextProp.QuoteChar.isNull();
}

size_t TTextFileDataWriter::WriteField(const TField& field, const TValue& value) {
    // The quotes count towards the width: 6 leaves room for 4 characters. A width of 1 cannot hold
    // both, so the text goes without.
    const size_t quotes = IsQuoted(value) && field.Width >= 2 ? 2 : 0;
    const std::string_view quote = quotes > 0 ? quote_ : std::string_view();
    TCuttingOutput out{Out(), field.Width - quotes};
    Out().Write(quote);
    escaper_.Write(out, value, Formatter(field.Column));
    Out().Write(quote);

    // Text is cut silently, but a number or date that lost characters could read as a different
    // value, so it is refused.
    if (out.Count > out.Room && (IsNumber(field.Column, value) || value.Kind == TValueKind::DateTime)) {
        RefuseValue(field.Column, Format("the value %s does not fit the width of %d characters.",
                                         FromUtf8(Formatter(field.Column).Text(value)), field.Width));
    }
    return std::min(out.Count, out.Room) + quotes;
}

// Writes in pieces of up to 256: a count of 600 gives 256, 256 and 88.
void TTextFileDataWriter::WriteBlanks(size_t count) {
    static const std::string kBlanks(256, ' ');
    for (; count > kBlanks.size(); count -= kBlanks.size())
        Out().Write(kBlanks);
    Out().Write({kBlanks.data(), count});
}
