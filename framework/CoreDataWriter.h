#pragma once

#include <functional>
#include <stop_token>
#include <vector>

#include "framework/DataWriterProperties.h"
#include "framework/ValueFormatter.h"
#include "platform/db/DataSet.h"

class TOpenFolder;
class TRowSpool;

class EDataWriterError : public Exception {
public:
    using Exception::Exception;
};

// Why a file that is there may not be replaced, and what would let it be.
QString ExistingFileText(const QString& fileName);

// The names of the columns as a row of texts.
class TCaptionRow {
public:
    explicit TCaptionRow(const std::vector<TColumn>& columns);
    TCaptionRow(const TCaptionRow&) = delete;

    TRow Row() const { return values_; }

private:
    std::vector<std::string> names_;
    std::vector<TValue> values_;
};

// The protocol of every format: Open, a WriteRecord for each row, and Close, which makes the output visible. After an
// error in any of them, or to stop, Rollback leaves everything as it was before Open. One writer serves one object
// after the other.
class TCoreDataWriter {
public:
    virtual ~TCoreDataWriter() = default;

    // Each handler is given the folder that the file lies in as the writer opened it, by which the run knows the file.
    // An output file has been begun.
    std::function<void(const QString& fileName, const TOpenFolder& folder)> OnFile;
    // A file from before that continues the names of the object's files is to go with them; false keeps it, because
    // another object of the run writes it or has written it. Without a handler it goes.
    std::function<bool(const QString& fileName, const TOpenFolder& folder)> OnEarlierFile;
    // Whether such a file bears a name that another object of the run gives its files, which makes it none of this
    // object's. Asked before anything is taken for it; without a handler no name is.
    std::function<bool(const QString& fileName, const TOpenFolder& folder)> IsAnotherObjectsName;
    // Ends a second pass over the rows, which the record loop cannot stop, with EAbort.
    std::stop_token Stop;

    virtual TDataWriterProperties& Properties() = 0;
    // Raises where the format cannot hold that many columns. An object without rows, which writes no file, is asked
    // too, so that it fails as it would once it has rows; its columns are described only for a format that has a
    // limit.
    virtual bool LimitsColumns() const { return false; }
    virtual void CheckColumnCount([[maybe_unused]] size_t count) const {}

    void Open(const std::vector<TColumn>& columns);
    void WriteRecord(TRow row) {
        ++rowNumber_;
        DoWriteRecord(row);
    }
    virtual void Close() = 0;
    virtual void Rollback() noexcept = 0;

protected:
    virtual void DoOpen() = 0;
    virtual void DoWriteRecord(TRow row) = 0;

    const std::vector<TColumn>& Columns() const { return columns_; }
    TValueFormatter& Formatter(size_t column) { return formatters_[column]; }
    // False for a Boolean, which is shown as a word.
    bool IsNumber(size_t column, const TValue& value) const {
        return value.IsNumber() && columns_[column].Type != TColumnType::Boolean;
    }
    // Of the row at hand within its object, from 1.
    int64_t RowNumber() const { return rowNumber_; }
    // Makes each spooled row the row at hand once more.
    void ReplayRows(TRowSpool& spool, const std::function<void(TRow row)>& onRow);

    void ReportFile(const QString& fileName, const TOpenFolder& folder) const;
    // Fails the object for a value of the row at hand that the format cannot hold, naming column and row.
    [[noreturn]] void RefuseValue(size_t column, const QString& reason) const;
    // Fails the object because the file is there and may not be deleted.
    [[noreturn]] static void RefuseExistingFile(const QString& fileName);

private:
    std::vector<TColumn> columns_;
    std::vector<TValueFormatter> formatters_;
    int64_t rowNumber_ = 0;
};

// A writer that can put all objects of a run into one file. The file appears with EndSingleFile, and only when an
// object was completed.
class ISingleFileWritable {
public:
    virtual void BeginSingleFile() = 0;
    virtual void EndSingleFile() = 0;

protected:
    ~ISingleFileWritable() = default;
};
