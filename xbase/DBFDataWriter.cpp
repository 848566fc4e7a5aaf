/*
 * Writes a DBF table in two passes, because the header and the width of each field depend on all
 * rows. While rows arrive they are only surveyed and kept; at the end the layout is derived, and
 * the kept rows are replayed into records of fixed size, with long texts going to a memo file.
 * Both passes encode texts by the same method, so the measured widths match the bytes written.
 */
#include "xbase/DBFDataWriter.h"

#include <algorithm>

#include <QLocale>

#include "platform/db/Numbers.h"
#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"

namespace {

// Right-aligned, with exactly the field's decimals.
void PutNumber(const TValue& number, const dbf::TField& field, char* place) {
    TNumberBuffer plain;
    TDecimalBuffer decimal;
    const std::string_view digits =
        number.Kind == TValueKind::Float ? ShortestDecimal(number.Float, decimal) : PlainNumber(number, plain);
    // The place of the decimal point, or the end of the field when there are no decimals. With
    // width 8 and 2 decimals it is offset 5.
    char* point = place + field.Width;
    if (field.Decimals > 0) {
        point -= field.Decimals + 1;
        *point = '.';
        std::fill_n(point + 1, field.Decimals, '0');
    }
    // Aligned by the point: 12.5 starts at offset 3 and, over the zeros set before, reads "
    // 12.50". A whole number ends just before the point. The blanks on the left come from the
    // caller, and the digits have to fit the field.
    std::ranges::copy(digits, point - std::min(digits.find('.'), digits.size()));
}

void PutDate(const TDateTimeValue& date, char* place) {
    TDateTimeBuffer buffer;
    // Drops the hyphens, so 2024-05-17 fills the field as 20240517.
    std::ranges::remove_copy(PlainDateTime(date, TColumnType::Date, buffer), place, '-');
}

}  // namespace

void TDBFDataWriter::CheckColumnCount(size_t count) const {
    dbf::CheckFieldCount(count, properties_.DBFVersion);
}

void TDBFDataWriter::BeginTable() {
    CheckColumnCount(Columns().size());
    codePage_ = dbf::CodePageOf(QLocale(), properties_.DBFCharset);
    encoder_.emplace(Format("CP%d", codePage_.Number));
    survey_.emplace(Columns(), Out().FileName());
}

void TDBFDataWriter::WriteRow(TRow row) {
    if (RowNumber() > std::numeric_limits<int32_t>::max())
        throw EDataWriterError("There are too many rows for a DBF table.");
    // Widths count bytes of the code page, not of UTF-8: "é" takes two there but one in code page
    // 1252. Encoding here also refuses a character the page lacks before the table's header is
    // written.
    survey_->Add(row, RowNumber(),
                 [this](size_t column, std::string_view text) { return Encode(column, text).size(); });
}

void TDBFDataWriter::EndTable() {
    const TDBFFileVersion version = properties_.DBFVersion;
    const dbf::TTableLayout layout(survey_->Columns, version);
    // Created only if a field is of the memo type, which is why PutMemo may use memos_ without
    // asking.
    if (layout.HasMemo())
        memos_.emplace(CreateCompanionFile(dbf::MemoFileName(Out().FileName(), version)), version);

    Out().Write(layout.Header(static_cast<uint32_t>(survey_->Rows.RowCount()), codePage_.LanguageByte));
    std::string record(layout.RecordSize(), ' ');
    ReplayRows(survey_->Rows, [&](TRow row) {
        // Null values and the unused part of a field rely on these blanks; otherwise they would
        // show the row before.
        std::ranges::fill(record, ' ');
        // The first byte of a record is the deletion mark, and the blank left there means that the
        // row is not deleted.
        char* place = record.data() + 1;
        for (size_t column = 0; column < row.size(); ++column) {
            const dbf::TField& field = layout.Fields()[column];
            if (!row[column].IsNull())
                PutValue(column, row[column], field, place);
            place += field.Width;
        }
        Out().Write(record);
    });
    Out().Write(dbf::kEndOfFile);
    if (memos_)
        memos_->Finish();
    DiscardTable();
}

void TDBFDataWriter::DiscardTable() noexcept {
    survey_.reset();
    memos_.reset();
}

// A memo file of either kind beside a table passes for the table's own.
QStringList TDBFDataWriter::CompanionFileNames(const QString& fileName) const {
    return {dbf::MemoFileName(fileName, TDBFFileVersion::fvxBase3),
            dbf::MemoFileName(fileName, TDBFFileVersion::fvxFoxPro)};
}

void TDBFDataWriter::PutValue(size_t column, const TValue& value, const dbf::TField& field, char* place) {
    switch (field.Type) {
    case dbf::TType::Numeric: return PutNumber(value, field, place);
    case dbf::TType::Date: return PutDate(value.DateTime, place);
    case dbf::TType::Logical: *place = value.Integer ? 'T' : 'F'; return;
    case dbf::TType::Memo: return PutMemo(column, value, field, place);
    case dbf::TType::Character:
        // Each piece is copied at once, since the next call of Encode may overwrite the buffer
        // behind it. The place moves on behind the copied bytes.
        return Formatter(column).ForEachPlainPiece(
            value, [&](std::string_view piece) { place = std::ranges::copy(Encode(column, piece), place).out; });
    }
}

void TDBFDataWriter::PutMemo(size_t column, const TValue& value, const dbf::TField& field, char* place) {
    memos_->BeginMemo();
    Formatter(column).ForEachPlainPiece(value, [&](std::string_view piece) {
        const std::string_view text = Encode(column, piece);
        if (!memos_->CanHold(text))
            RefuseValue(column, "Only the memos of dBase IV and FoxPro can hold the character U+001A.");
        memos_->Append(text);
    });
    // The field itself holds only the number that the memo file returns for the text,
    // right-aligned like any other number.
    PutNumber(TValue::OfInteger(memos_->EndMemo()), field, place);
}

std::string_view TDBFDataWriter::Encode(size_t column, std::string_view text) {
    // ASCII has the same bytes in these code pages, so the view passed in is returned as it is,
    // without a copy.
    if (IsAscii(text))
        return text;
    encoded_.clear();
    if (encoder_->Append(encoded_, text))
        return encoded_;

    // Searches for the first character that the page lacks, to name it in the message. The text is
    // not empty here, as an empty one counts as ASCII.
    char32_t lacking = TakeCharacter(text);
    while (encoder_->Holds(lacking) && !text.empty())
        lacking = TakeCharacter(text);
    RefuseValue(column, Format("The code page %d has no character '%s' (U+%s).", codePage_.Number,
                               QString::fromUcs4(&lacking, 1), QString::asprintf("%04X", unsigned(lacking))));
}
