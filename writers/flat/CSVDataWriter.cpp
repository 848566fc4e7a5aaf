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

void TCSVDataWriter::BeginTable() {
    const TTextWritableImplClass& text = properties_.TextProp;
    columnDelimiter_ = properties_.ColumnDelimiter.toStdString();
    rowDelimiter_ = properties_.RowDelimiter.toStdString();
    qualifier_ = text.QuoteText && !text.QuoteChar.isNull() ? QString(text.QuoteChar).toStdString() : "";
    beginsSpecial_ = {};
    for (const std::string& special : {columnDelimiter_, rowDelimiter_, qualifier_, {"\r"}, {"\n"}}) {
        if (!special.empty() && !qualifier_.empty())
            beginsSpecial_[static_cast<unsigned char>(special.front())] = true;
    }
    hexCanNeedQuotes_ = std::ranges::any_of("0123456789ABCDEF", [this](unsigned char c) { return beginsSpecial_[c]; });
    beginsStructure_ = {};
    longestStructure_ = 1;
    if (qualifier_.empty()) {
        beginsStructure_['\r'] = beginsStructure_['\n'] = true;
        for (const std::string& part : {columnDelimiter_, rowDelimiter_}) {
            if (!part.empty())
                beginsStructure_[static_cast<unsigned char>(part.front())] = true;
            longestStructure_ = std::max(longestStructure_, part.size());
        }
    }

    if (text.WriteCaptions) {
        const TCaptionRow captions(Columns());
        WriteRow(captions.Row());
    }
}

void TCSVDataWriter::WriteRow(TRow row) {
    for (size_t column = 0; column < row.size(); ++column) {
        if (column > 0)
            Out().Write(columnDelimiter_);
        WriteValue(column, row[column]);
    }
    Out().Write(rowDelimiter_);
}

void TCSVDataWriter::WriteValue(size_t column, const TValue& value) {
    if (qualifier_.empty())
        return WriteBare(column, value);
    TValueFormatter& formatter = Formatter(column);
    if (value.Kind == TValueKind::Text || value.Kind == TValueKind::Bytes) {
        if (value.Kind == TValueKind::Text || hexCanNeedQuotes_)
            WriteQuoted(value, formatter);
        else
            formatter.ForEachPiece(value, [this](std::string_view piece) { Out().Write(piece); });
    } else if (const std::string_view text = formatter.Text(value); NeedsQuotes(text)) {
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

bool TCSVDataWriter::NeedsQuotes(std::string_view text) const {
    if (std::ranges::none_of(text, [this](unsigned char c) { return beginsSpecial_[c]; }))
        return false;
    const auto holds = [&](std::string_view part) { return !part.empty() && text.find(part) != text.npos; };
    return holds(columnDelimiter_) || holds(rowDelimiter_) || holds(qualifier_) || holds("\r") || holds("\n");
}

// Without a qualifier a reader takes every delimiter and line break for the file's own, wherever it is.
void TCSVDataWriter::WriteBare(size_t column, const TValue& value) {
    tail_.clear();
    Formatter(column).ForEachPiece(value, [&](std::string_view piece) {
        if (!tail_.empty()) {
            const size_t tailSize = tail_.size();
            tail_ += piece.substr(0, longestStructure_ - 1);
            CheckBare(column, tail_);
            tail_.resize(tailSize);
        }
        CheckBare(column, piece);
        Out().Write(piece);
        if (longestStructure_ > 1) {
            tail_ += piece;
            tail_.erase(0, tail_.size() - std::min(tail_.size(), longestStructure_ - 1));
        }
    });
}

void TCSVDataWriter::CheckBare(size_t column, std::string_view text) const {
    for (size_t at = 0; at < text.size(); ++at) {
        if (!beginsStructure_[static_cast<unsigned char>(text[at])])
            continue;
        const std::string_view rest = text.substr(at);
        if (rest.front() == '\r' || rest.front() == '\n')
            RefuseBare(column, "a line break", rest.substr(0, 1));
        if (!columnDelimiter_.empty() && rest.starts_with(columnDelimiter_))
            RefuseBare(column, "the column delimiter", columnDelimiter_);
        if (!rowDelimiter_.empty() && rest.starts_with(rowDelimiter_))
            RefuseBare(column, "the row delimiter", rowDelimiter_);
    }
}

void TCSVDataWriter::RefuseBare(size_t column, const char* what, std::string_view characters) const {
    const QString reason = Format("Without a text qualifier %s cannot hold %s %s.",
                                  RowNumber() == 0 ? "a column name" : "a value", what, Described(characters));
    if (RowNumber() == 0)
        throw EDataWriterError(Format("Column '%s': %s", Columns()[column].Name, reason));
    RefuseValue(column, reason);
}
