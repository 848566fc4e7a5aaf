#include "ui/query/DataSetModel.h"

#include <QScopeGuard>

#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"

namespace {

constexpr int kBatchRows = 1000;
constexpr size_t kShownBytes = 500;

// Of a long text only the beginning is read.
QString TextStart(const TValue& value) {
    struct TEnough {};
    std::string start;
    try {
        value.ForEachPiece([&](std::string_view piece) {
            start += piece.substr(0, kShownBytes + 1 - start.size());
            if (start.size() > kShownBytes)
                throw TEnough();
        });
    } catch (const TEnough&) {
        return FromUtf8(start).remove(QChar::ReplacementCharacter) + "…";
    }
    return FromUtf8(start);
}

QString CellText(const TValue& value, TColumnType type) {
    if (value.Kind == TValueKind::Text)
        return TextStart(value);
    if (value.Kind == TValueKind::Bytes && (type != TColumnType::Binary || value.Data.size() > kShownBytes))
        return "(BLOB)";
    const QString text = AsString(value);
    if (value.Kind == TValueKind::DateTime && (type == TColumnType::Date || type == TColumnType::Time))
        return text.section(u' ', type == TColumnType::Time, type == TColumnType::Time);
    return text;
}

}  // namespace

TDataSetModel::TDataSetModel(std::unique_ptr<TDataSet> dataSet)
    : dataSet_(std::move(dataSet)), columns_(dataSet_->Columns()) {}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    const TCell& cell = cells_[index.row() * columns_.size() + index.column()];
    const bool isNumber = TValue{.Kind = cell.Kind}.IsNumber();
    if (isNumber && columns_[index.column()].Type == TColumnType::Boolean)
        return role == Qt::CheckStateRole ? QVariant(cell.Text == "0" ? Qt::Unchecked : Qt::Checked) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return ((isNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter).toInt();
    return role == Qt::DisplayRole ? QString(cell.Text).remove(u'\r').replace(u'\n', u' ') : QVariant();
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_[section].Name;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TDataSetModel::fetchMore(const QModelIndex& /*parent*/) {
    Guarded([this] {
        auto close = qScopeGuard([this] { dataSet_->Close(); });
        ReadBatch();
        close.dismiss();
    });
}

void TDataSetModel::ReadBatch() {
    // The rows that came before an error are shown too.
    const auto announce = qScopeGuard([this] {
        const int count = static_cast<int>(cells_.size() / columns_.size());
        if (count == rowCount_)
            return;
        beginInsertRows({}, rowCount_, count - 1);
        rowCount_ = count;
        endInsertRows();
    });
    for (int row = 0; row < kBatchRows && !dataSet_->Eof(); ++row, dataSet_->Next()) {
        for (size_t column = 0; const TValue& value : dataSet_->Row())
            cells_.push_back({CellText(value, columns_[column++].Type), value.Kind});
    }
}
