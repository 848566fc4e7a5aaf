#pragma once

#include <optional>
#include <string>

#include "platform/db/oracle/OciColumn.h"

// A SELECT on an Oracle session. Rows come in batches, because every fetch is a round trip to the server.
class TOracleDataSet : public TDataSet {
public:
    TOracleDataSet(std::shared_ptr<const TOciSession> session, const QString& sql);

    void Open() override;
    void Close() override;
    void Next() override;
    void Describe() override;
    bool NextFetches() const override { return nextRow_ == fetchedRows_ && !lastBatch_; }
    void Fill(TRowBatch& batch) override;

private:
    void Execute(uint32_t mode);
    void DescribeColumns();
    void DefineColumns();
    void Fetch();
    void Advance();
    // Names the column and the row, from 1, in the error of a value of the batch.
    EDatabaseError ValueError(size_t column, uint32_t row, const EDatabaseError& error) const;

    std::shared_ptr<const TOciSession> session_;
    std::string sql_;
    // The statement points into the columns' buffers, so it goes first.
    std::vector<std::unique_ptr<TOciColumn>> buffers_;
    TOciOwner statement_;
    // What the values of a row keep in a batch at most; none when some are kept as views, as large objects are.
    std::optional<size_t> keptPerRow_;
    uint32_t batchRows_ = 0;
    uint32_t fetchedRows_ = 0;
    uint32_t nextRow_ = 0;
    int64_t rowsBefore_ = 0;  // of the batches before this one
    bool lastBatch_ = false;
};
