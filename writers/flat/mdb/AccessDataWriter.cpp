/*
 * Writes tables into an MS Access database in two passes. While rows arrive they only go into a
 * survey, because the field types depend on all values of a column. EndTable then chooses the
 * fields, replays the stored rows and converts each value to the bytes of its field. The database
 * is opened once for the file, and a table enters it only when its rows are complete.
 */
#include "writers/flat/mdb/AccessDataWriter.h"

#include "framework/UniqueNames.h"
#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"
#include "writers/flat/mdb/FieldChoice.h"
#include "writers/flat/mdb/Indexes.h"

namespace {

// At the start of a value its bytes would read as the mark of a compressed text.
std::u16string_view WithoutByteOrderMark(std::u16string_view text) {
    // With no other character in the text the search gives npos, which substr would reject by
    // throwing. The minimum turns that into the end of the text, so the result is empty.
    return text.substr(std::min(text.find_first_not_of(u'\uFEFF'), text.size()));
}

}  // namespace

void TAccessDataWriter::CheckFileName(const QString& fileName) {
    if (fileName.endsWith(".accdb", Qt::CaseInsensitive)) {
        throw EDataWriterError(Format(
            "Cannot write '%s': the .accdb format is not supported. Choose a name that ends in .mdb.", fileName));
    }
}

void TAccessDataWriter::BeginFile() {
    // Must come before the database is opened, which already writes to the file.
    CheckFileName(Out().FileName());
    database_.emplace(Out(), IsAddingToExistingFile());
}

void TAccessDataWriter::CheckColumnCount(size_t count) const {
    if (count > jet::kMaxFields) {
        throw EDataWriterError(
            Format("An MS Access table has at most %d columns, but there are %d.", jet::kMaxFields, count));
    }
}

bool TAccessDataWriter::IsSameTable(const QString& name, const QString& other) const {
    // Both names go through the same cleaning as in BeginTable, with no used names, so names that
    // differ only in removed characters count as the same table.
    const auto key = [](const QString& table) { return jet::TextKey(MakeAccessIdentifier(table, {}, "table")); };
    const std::optional<std::string> first = key(name);
    // Two names without a key would compare equal as empty optionals, so the first must have one.
    return first && first == key(other);
}

void TAccessDataWriter::BeginTable() {
    CheckColumnCount(Columns().size());
    if (!HasNonBlankText(properties_.TableName))
        throw EDataWriterError("Destination table name is empty.");
    tableName_ = MakeAccessIdentifier(properties_.TableName, {}, "table");
    // Has to precede HasTable, which needs a name that has a key. Both checks come before the
    // first row, so a long export does not fail at its end for its name.
    database_->CheckNewTable(tableName_);
    if (!properties_.DropExistingTable && database_->HasTable(tableName_)) {
        throw EDataWriterError(
            Format("The table '%s' already exists in '%s'. To replace it, turn on \"Drop table if exists\".",
                   tableName_, Out().FileName()));
    }
    survey_.emplace(Columns(), Out().FileName());
}

void TAccessDataWriter::WriteRow(TRow row) {
    // Measures text in UTF-16 units, not in bytes: "é" has two bytes in UTF-8 but counts as one.
    // For ASCII the two numbers are equal, which saves the counting.
    survey_->Add(row, RowNumber(),
                 [](size_t, std::string_view text) { return IsAscii(text) ? text.size() : CountUtf16Units(text); });
}

void TAccessDataWriter::EndTable() {
    database_->AddTable(tableName_, jet::ChooseFields(survey_->Columns), [this](jet::TTableWriter& table) {
        ReplayRows(survey_->Rows, [&](TRow row) {
            for (size_t column = 0; column < row.size(); ++column) {
                // Nulls are not put at all; EndRow completes the row without them.
                if (!row[column].IsNull())
                    PutValue(table, column, row[column]);
            }
            table.EndRow();
        });
    });
    survey_.reset();
}

void TAccessDataWriter::PutValue(jet::TTableWriter& table, size_t column, const TValue& value) {
    using enum jet::TType;
    TNumberBuffer digits;
    switch (const jet::TField& field = table.Field(column); field.Type) {
    case Bool: return table.PutBool(column, value.Integer);
    case Long: return table.Put(column, Pack(static_cast<int32_t>(AsInteger(value))));
    case Currency: return table.Put(column, jet::CurrencyValue(PlainNumber(value, digits)));
    case Numeric: return table.Put(column, jet::NumericValue(PlainNumber(value, digits), field.Scale));
    // The survey may choose Double for a column that also has integers, so these are converted
    // here.
    case Double: return table.Put(column, Pack(value.Kind == TValueKind::Float ? value.Float : double(value.Integer)));
    case DateTime: return table.Put(column, Pack(jet::DateTimeValue(value.DateTime)));
    case Text: return PutText(table, column, value);
    default: return PutLongValue(table, column, value);
    }
}

void TAccessDataWriter::PutText(jet::TTableWriter& table, size_t column, const TValue& value) {
    text_.clear();
    // The pieces are joined before they are stored, as the byte order marks have to be removed
    // from the start of the whole text.
    Formatter(column).ForEachPlainPiece(value, [this](std::string_view piece) { AppendUtf16(text_, piece); });
    table.Put(column, jet::TextValue(WithoutByteOrderMark(text_), compressed_));
}

void TAccessDataWriter::PutLongValue(jet::TTableWriter& table, size_t column, const TValue& value) {
    jet::TLongValues& stored = table.LongValue(column);
    const auto append = [&](std::string_view bytes) {
        // Checked before each piece is added, so a value that is too long is refused without being
        // collected in full.
        if (stored.Size() + bytes.size() > jet::TLongValues::kMaxSize)
            RefuseValue(column, "A value in an MS Access database must be smaller than 1 GB.");
        stored.Append(bytes);
    };
    if (table.Field(column).Type == jet::TType::Ole) {
        value.ForEachPiece(append);
    } else {
        Formatter(column).ForEachPlainPiece(value, [&](std::string_view piece) {
            text_.clear();
            AppendUtf16(text_, piece);
            // As long as nothing is stored, this is still the start of the value. If the first
            // piece consists of byte order marks only, the size stays 0 and the next piece is
            // trimmed as well.
            append(Utf16Bytes(stored.Size() == 0 ? WithoutByteOrderMark(text_) : text_));
        });
    }
    table.PutLongValue(column);
}
