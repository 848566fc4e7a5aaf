#include "writers/flat/CSVDataWriter.h"

#include <algorithm>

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

    if (text.WriteCaptions) {
        const TCaptionRow captions(Columns());
        WriteRow(captions.Row());
    }
}

void TCSVDataWriter::WriteRow(TRow row) {
    for (size_t column = 0; column < row.size(); ++column) {
        if (column > 0)
            Out().Write(columnDelimiter_);
        WriteValue(row[column], Formatter(column));
    }
    Out().Write(rowDelimiter_);
}

void TCSVDataWriter::WriteValue(const TValue& value, TValueFormatter& formatter) {
    if (value.Kind == TValueKind::Text || value.Kind == TValueKind::Bytes) {
        if (value.Kind == TValueKind::Text ? !qualifier_.empty() : hexCanNeedQuotes_)
            WriteQuoted(value, formatter);
        else
            formatter.ForEachPiece(value, [this](std::string_view piece) { Out().Write(piece); });
    } else if (const std::string_view text = formatter.Text(value); !value.IsNull() && NeedsQuotes(text)) {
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
