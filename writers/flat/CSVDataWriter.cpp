#include "writers/flat/CSVDataWriter.h"

#include <algorithm>

#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"

namespace {

// As the user would spell it, with the code of each character.
QString Described(std::string_view text) {
    QStringList codes;
    bool printable = true;
    for (std::string_view rest = text; !rest.empty();) {
        const char32_t character = TakeCharacter(rest);
        codes << QString::asprintf("U+%04X", unsigned(character));
        printable = printable && character >= ' ' && character != 0x7F;
    }
    return printable ? Format("'%s' (%s)", QString::fromStdString(std::string(text)), codes.join(u' '))
                     : Format("(%s)", codes.join(u' '));
}

}  // namespace

TCSVDataWriter::TCSVDataWriter() : TCSVDataWriter(std::make_unique<TCSVWriterProperties>()) {}

TCSVDataWriter::TCSVDataWriter(std::unique_ptr<TCSVWriterProperties> properties) : properties_(std::move(properties)) {}

void TCSVDataWriter::BeginTable() {
    const TTextWritableImplClass& text = properties_->TextProp;
    // Also for an object of one column, which writes none: a reader given the delimiters still splits where it finds
    // the column delimiter.
    columnDelimiter_ = properties_->ColumnDelimiter.toStdString();
    rowDelimiter_ = properties_->RowDelimiter.toStdString();
    qualifier_ = text.QuoteText && !text.QuoteChar.isNull() ? QString(text.QuoteChar).toStdString() : "";
    beginsSpecial_ = {};
    for (const std::string& special : {columnDelimiter_, rowDelimiter_, qualifier_, {"\r"}, {"\n"}}) {
        if (!special.empty() && !qualifier_.empty())
            beginsSpecial_[static_cast<unsigned char>(special.front())] = true;
    }
    hexCanNeedQuotes_ = std::ranges::any_of("0123456789ABCDEF", [this](unsigned char c) { return beginsSpecial_[c]; });
    structure_ = qualifier_.empty() ? TBareStructure(columnDelimiter_, rowDelimiter_) : TBareStructure();
    CheckDelimiters();

    if (text.WriteCaptions) {
        const TCaptionRow captions(Columns());
        WriteRow(captions.Row());
    }
}

// Before anything is written. An object of one column writes no column delimiter, but a reader that is given one
// still finds it where the row delimiters make one.
void TCSVDataWriter::CheckDelimiters() const {
    if (rowDelimiter_.empty())
        throw EDataWriterError("The row delimiter is empty.");
    if (Columns().size() > 1 && columnDelimiter_.empty())
        throw EDataWriterError("The column delimiter is empty.");
    // A reader takes every qualifier for one that opens or closes a value, or for half of a doubled one.
    for (const auto& [delimiter, name] : {std::pair(&columnDelimiter_, "column"), std::pair(&rowDelimiter_, "row")}) {
        if (!qualifier_.empty() && delimiter->find(qualifier_) != std::string::npos) {
            throw EDataWriterError(Format("The %s delimiter %s cannot hold the text qualifier %s.", name,
                                          Described(*delimiter), Described(qualifier_)));
        }
    }
    if (columnDelimiter_.empty())
        return;
    if (qualifier_.empty())
        return CheckBareDelimiters(Described(columnDelimiter_), Described(rowDelimiter_));
    CheckQuotedDelimiters(Described(columnDelimiter_), Described(rowDelimiter_));
}

// A reader that splits the text into rows first would end a row inside every column delimiter, and one that takes the
// column delimiter first where both begin would find one at the end of every row, in a file of one column too. The
// values that make a delimiter with what is beside them are refused as they come.
void TCSVDataWriter::CheckBareDelimiters(const QString& column, const QString& row) const {
    if (Columns().size() > 1 && columnDelimiter_.find(rowDelimiter_) != std::string::npos) {
        throw EDataWriterError(
            Format("Without a text qualifier the column delimiter %s cannot hold the row delimiter %s.", column, row));
    }
    if (rowDelimiter_.starts_with(columnDelimiter_)) {
        throw EDataWriterError(Format(
            "Without a text qualifier the row delimiter %s cannot begin with the column delimiter %s.", row, column));
    }
}

// Quotes do not tell a reader which delimiter follows a value where one begins with the other: with , and , no row
// ends anywhere, and with ## and #, "a"### is "a" and a bare NULL, or "a" and the start of the next row; in a file of
// one column, two rows of an empty value make the column delimiter ## of the row delimiter #. Nor do they keep a
// reader that finds the rows first from ending a row inside a column delimiter, wherever it holds the row delimiter
// (;\n and \n), or where it ends with what begins the row delimiter and what follows it makes the rest: with the column
// delimiter ,\n and the row delimiter \n, (a comma after the line feed), a NULL between two column delimiters gives
// ,\n,\n, in which a row ends after the first comma. A row delimiter that holds the column delimiter further on is
// found first.
void TCSVDataWriter::CheckQuotedDelimiters(const QString& column, const QString& row) const {
    if (rowDelimiter_.starts_with(columnDelimiter_))
        throw EDataWriterError(Format("The row delimiter %s cannot begin with the column delimiter %s.", row, column));
    if (columnDelimiter_.starts_with(rowDelimiter_))
        throw EDataWriterError(Format("The column delimiter %s cannot begin with the row delimiter %s.", column, row));
    if (Columns().size() == 1)
        return;
    if (columnDelimiter_.find(rowDelimiter_) != std::string::npos)
        throw EDataWriterError(Format("The column delimiter %s cannot hold the row delimiter %s.", column, row));
    for (size_t length = std::min(columnDelimiter_.size(), rowDelimiter_.size()) - 1; length > 0; --length) {
        const std::string_view end = std::string_view(columnDelimiter_).substr(columnDelimiter_.size() - length);
        if (rowDelimiter_.starts_with(end)) {
            throw EDataWriterError(
                Format("The column delimiter %s cannot end with %s, which begins the row delimiter %s.", column,
                       Described(end), row));
        }
    }
}

void TCSVDataWriter::WriteRow(TRow row) {
    for (size_t column = 0; column < row.size(); ++column) {
        if (column > 0)
            WriteDelimiter(column - 1, columnDelimiter_, TBareStructure::TPart::ColumnDelimiter);
        WriteValue(column, row[column]);
    }
    WriteDelimiter(row.size() - 1, rowDelimiter_, TBareStructure::TPart::RowDelimiter);
}

void TCSVDataWriter::WriteValue(size_t column, const TValue& value) {
    if (qualifier_.empty()) {
        return Formatter(column).ForEachPiece(
            value, [&](std::string_view piece) { WriteBare(column, piece, TBareStructure::TPart::Value); });
    }
    TValueFormatter& formatter = Formatter(column);
    if (value.Kind == TValueKind::Text || value.Kind == TValueKind::Bytes) {
        if (value.Kind == TValueKind::Text || hexCanNeedQuotes_) {
            WriteQuoted(value, formatter);
            return;
        }
        size_t written = 0;
        formatter.ForEachPiece(value, [&](std::string_view piece) {
            Out().Write(piece);
            written += piece.size();
        });
        // Quoted as an empty text is, so that a reader tells it from NULL.
        if (written == 0)
            Out().Write(qualifier_ + qualifier_);
    } else if (const std::string_view text = formatter.Text(value);
               NeedsQuotes(text, column + 1 < Columns().size() ? columnDelimiter_ : rowDelimiter_)) {
        // The text for NULL too: it stays bare, apart from an empty text, unless a reader would split it.
        WriteQuoted(TValue::OfText(text), formatter);
    } else {
        Out().Write(text);
    }
}

void TCSVDataWriter::WriteQuoted(const TValue& value, TValueFormatter& formatter) {
    TOutputFile& out = Out();
    out.Write(qualifier_);
    formatter.ForEachPiece(value, [&](std::string_view piece) {
        for (size_t found; (found = piece.find(qualifier_)) != std::string_view::npos;) {
            out.Write(piece.substr(0, found + qualifier_.size()));
            out.Write(qualifier_);
            piece.remove_prefix(found + qualifier_.size());
        }
        out.Write(piece);
    });
    out.Write(qualifier_);
}

// The delimiter that follows the value comes next.
bool TCSVDataWriter::NeedsQuotes(std::string_view text, std::string_view next) const {
    if (std::ranges::none_of(text, [this](unsigned char c) { return beginsSpecial_[c]; }))
        return false;
    const auto holds = [&](std::string_view part) { return !part.empty() && text.find(part) != text.npos; };
    // A reader also takes a delimiter that begins in a bare value and goes on into what follows it: a before the column
    // delimiter aa makes aaa, in which it finds aa first.
    const auto beginsAtEnd = [&](std::string_view delimiter) {
        for (size_t length = 1; length < delimiter.size() && length <= text.size(); ++length) {
            const std::string_view rest = delimiter.substr(length);
            if (text.ends_with(delimiter.substr(0, length)) && (next.starts_with(rest) || rest.starts_with(next)))
                return true;
        }
        return false;
    };
    return holds(columnDelimiter_) || holds(rowDelimiter_) || holds(qualifier_) || holds("\r") || holds("\n") ||
           beginsAtEnd(columnDelimiter_) || beginsAtEnd(rowDelimiter_);
}

void TCSVDataWriter::WriteDelimiter(size_t before, const std::string& delimiter, TBareStructure::TPart part) {
    if (qualifier_.empty())
        WriteBare(before, delimiter, part);
    else
        Out().Write(delimiter);
}

// The column is that of the value, or of the value before the delimiter.
void TCSVDataWriter::WriteBare(size_t column, std::string_view piece, TBareStructure::TPart part) {
    if (const auto clash = structure_.Check(piece, part))
        RefuseBare(column, *clash);
    Out().Write(piece);
}

void TCSVDataWriter::RefuseBare(size_t column, const TBareStructure::TClash& clash) const {
    using enum TBareStructure::TPlace;
    const char* const how = clash.Place == Inside  ? "hold"
                            : clash.Place == AtEnd ? "end so that, with what follows, it makes"
                                                   : "begin so that, with what comes before, it makes";
    const QString reason =
        Format("Without a text qualifier %s cannot %s %s %s.", RowNumber() == 0 ? "a column name" : "a value", how,
               clash.What, Described(clash.Characters));
    if (RowNumber() == 0)
        throw EDataWriterError(Format("Column '%s': %s", Columns()[column].Name, reason));
    RefuseValue(column, reason);
}
