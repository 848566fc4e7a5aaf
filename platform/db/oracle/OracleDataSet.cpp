#include "platform/db/oracle/OracleDataSet.h"

#include <algorithm>

#include "platform/system/StringFunx.h"

using oci::Attribute;
using oci::HandleType;

namespace {

constexpr uint32_t kNativeSyntax = 1;
constexpr uint16_t kSelectStatement = 1;
constexpr uint16_t kFetchNext = 2;
// The server parses the statement and describes its columns, but runs nothing.
constexpr uint32_t kDescribeOnly = 0x10;
constexpr size_t kMaxBatchRows = 1000;

}  // namespace

TOracleDataSet::TOracleDataSet(std::shared_ptr<const TOciSession> session, const QString& sql)
    : session_(std::move(session)), sql_(sql.toStdString()) {}

void TOracleDataSet::Open() {
    Close();
    try {
        Execute(oci::kDefault);
        DefineColumns();
        Advance();
    } catch (...) {
        Close();
        throw;
    }
    active_ = true;
}

void TOracleDataSet::Describe() {
    Close();
    try {
        Execute(kDescribeOnly);
        DescribeColumns();
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

void TOracleDataSet::Close() {
    statement_.reset();
    buffers_.clear();
    keptPerRow_.reset();
    row_.assign(row_.size(), {});
    fetchedRows_ = nextRow_ = 0;
    rowsBefore_ = 0;
    lastBatch_ = false;
    active_ = false;
    eof_ = true;
}

void TOracleDataSet::Next() {
    try {
        if (!eof_)
            Advance();
    } catch (...) {
        Close();
        throw;
    }
}

// The rows after this one that the fetch brought go into the batch a column at a time, with no row made of them.
void TOracleDataSet::Fill(TRowBatch& batch) {
    if (!keptPerRow_)
        return TDataSet::Fill(batch);
    batch.Add(Row());
    while (nextRow_ < fetchedRows_) {
        const auto rows =
            static_cast<uint32_t>(std::min<size_t>(fetchedRows_ - nextRow_, batch.ClaimRows(*keptPerRow_)));
        if (rows == 0)
            return;
        uint32_t put = rows;
        for (size_t column = 0; column < buffers_.size(); ++column)
            put = buffers_[column]->Put(batch, column, nextRow_, put);
        batch.AddPut(put);
        nextRow_ += put;
        // Next reads the row with a value that could not be read, and raises its error after the rows before it.
        if (put < rows)
            return;
    }
}

void TOracleDataSet::Execute(uint32_t mode) {
    const TOciSession& session = *session_;
    oci::Handle statement = nullptr;
    session.Check(session.Client.StmtPrepare2(session.Service(), &statement, session.Error(), sql_.data(),
                                              static_cast<uint32_t>(sql_.size()), nullptr, 0, kNativeSyntax,
                                              oci::kDefault));
    statement_ = {statement, [&session](oci::Handle handle) {
                      session.Client.StmtRelease(handle, session.Error(), nullptr, 0, oci::kDefault);
                  }};
    // Preparing is the client's own work: nothing has reached the server yet.
    if (session.Get<uint16_t>(statement, HandleType::Statement, Attribute::StatementType) != kSelectStatement)
        throw ENotASelect();
    session.Check(
        session.Client.StmtExecute(session.Service(), statement, session.Error(), 0, 0, nullptr, nullptr, mode));
}

void TOracleDataSet::DescribeColumns() {
    const auto count = session_->Get<uint32_t>(statement_.get(), HandleType::Statement, Attribute::ColumnCount);
    columns_.clear();
    for (uint32_t position = 1; position <= count; ++position) {
        buffers_.push_back(TOciColumn::Describe(*session_, statement_.get(), position));
        columns_.push_back(buffers_.back()->Column);
    }
    row_.assign(count, {});
}

void TOracleDataSet::DefineColumns() {
    DescribeColumns();
    size_t rowBytes = 1;
    for (const auto& buffer : buffers_)
        rowBytes += buffer->BytesPerRow();
    batchRows_ = static_cast<uint32_t>(std::clamp<size_t>(kOciBatchBytes / rowBytes, 1, kMaxBatchRows));
    for (const auto& buffer : buffers_)
        buffer->Define(batchRows_);
    keptPerRow_ = 0;
    for (const auto& buffer : buffers_) {
        if (buffer->MaxKeptBytes() > TRowBatch::kBlockBytes) {
            keptPerRow_.reset();
            break;
        }
        *keptPerRow_ += buffer->MaxKeptBytes();
    }
}

void TOracleDataSet::Fetch() {
    for (const auto& buffer : buffers_)
        buffer->ReleaseBatch();
    const oci::Status status =
        session_->Client.StmtFetch2(statement_.get(), session_->Error(), batchRows_, kFetchNext, 0, oci::kDefault);
    // The fetch that answers "no data" may still have brought rows.
    lastBatch_ = status == oci::kNoData;
    if (!lastBatch_)
        session_->Check(status);
    rowsBefore_ += fetchedRows_;
    fetchedRows_ = session_->Get<uint32_t>(statement_.get(), HandleType::Statement, Attribute::RowsFetched);
    nextRow_ = 0;
}

void TOracleDataSet::Advance() {
    if (nextRow_ == fetchedRows_ && !lastBatch_)
        Fetch();
    eof_ = nextRow_ == fetchedRows_;
    size_t column = 0;
    try {
        // Made in place: a value made elsewhere and copied over was read back before its bytes had all been stored.
        for (; column < row_.size(); ++column)
            ::new (static_cast<void*>(&row_[column])) TValue(eof_ ? TValue() : buffers_[column]->ValueAt(nextRow_));
    } catch (const EDatabaseError& error) {
        throw ValueError(column, nextRow_, error);
    }
    ++nextRow_;
}

EDatabaseError TOracleDataSet::ValueError(size_t column, uint32_t row, const EDatabaseError& error) const {
    return EDatabaseError(Format("The value of the column '%s' in row %d cannot be read. %s",
                                 buffers_[column]->Column.Name, rowsBefore_ + row + 1, error.Message()));
}
