#include "framework/CoreDataWriter.h"

#include <utility>

#include "framework/RowSpool.h"
#include "platform/system/StringFunx.h"

TCaptionRow::TCaptionRow(const std::vector<TColumn>& columns) {
    names_.reserve(columns.size());
    for (const TColumn& column : columns)
        values_.push_back(TValue::OfText(names_.emplace_back(column.Name.toStdString())));
}

void TCoreDataWriter::Open(const std::vector<TColumn>& columns) {
    columns_ = columns;
    rowNumber_ = 0;
    formatters_.clear();
    for (const TColumn& column : columns_)
        formatters_.emplace_back(column.Type, Properties().DataFormats);
    DoOpen();
}

void TCoreDataWriter::ReplayRows(TRowSpool& spool, const std::function<void(TRow row)>& onRow) {
    const int64_t reached = std::exchange(rowNumber_, spool.FirstRowNumber() - 1);
    spool.Replay([&](TRow row) {
        if (Stop.stop_requested())
            throw EAbort();
        ++rowNumber_;
        onRow(row);
    });
    rowNumber_ = reached;
}

void TCoreDataWriter::ReportFile(const QString& fileName, const TOpenFolder& folder) const {
    if (OnFile)
        OnFile(fileName, folder);
}

void TCoreDataWriter::RefuseValue(size_t column, const QString& reason) const {
    throw EDataWriterError(Format("Column '%s', row %d: %s", columns_[column].Name, rowNumber_, reason));
}

QString ExistingFileText(const QString& fileName) {
    return Format("The file '%s' already exists. To replace it, turn on \"Delete files if exist\".", fileName);
}

void TCoreDataWriter::RefuseExistingFile(const QString& fileName) {
    throw EDataWriterError(ExistingFileText(fileName));
}
