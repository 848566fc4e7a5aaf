#include "platform/db/DataSet.h"

#include <algorithm>
#include <cmath>

#include <QLocale>

#include "platform/db/PlainDateTime.h"
#include "platform/system/StringFunx.h"

namespace {

QString DateTimeAsString(const TDateTimeValue& value) {
    TDateTimeBuffer buffer;
    return FromUtf8(PlainDateTime(value, TColumnType::TimeStamp, buffer));
}

QByteArray Content(const TValue& value) {
    QByteArray content;
    value.ForEachPiece([&](std::string_view piece) { content.append(piece.data(), std::ssize(piece)); });
    return content;
}

}  // namespace

int TDataSet::FindColumn(QStringView name) const {
    const auto found = std::ranges::find_if(columns_, [&](const TColumn& c) { return SameText(c.Name, name); });
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

void TDataSet::Fill(TRowBatch& batch) {
    for (batch.Add(Row()); !batch.IsFull() && !NextFetches(); batch.Add(Row())) {
        Next();
        if (Eof())
            return;
    }
}

QString AsString(const TValue& value) {
    switch (value.Kind) {
    case TValueKind::Null: break;
    case TValueKind::Integer: return QString::number(value.Integer);
    case TValueKind::Float: return QString::number(value.Float, 'g', QLocale::FloatingPointShortest);
    case TValueKind::DateTime: return DateTimeAsString(value.DateTime);
    case TValueKind::Decimal:
    case TValueKind::Text: return QString::fromUtf8(QByteArrayView(Content(value)));
    case TValueKind::Bytes: return QString::fromLatin1(Content(value).toHex().toUpper());
    }
    return {};
}

int64_t AsInteger(const TValue& value) {
    if (value.Kind == TValueKind::Integer)
        return value.Integer;
    if (value.Kind == TValueKind::Float)
        return std::llround(value.Float);
    return AsString(value).section(u'.', 0, 0).toLongLong();
}
