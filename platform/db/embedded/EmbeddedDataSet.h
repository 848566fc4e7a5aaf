#pragma once

#include <memory>
#include <string>

#include "platform/db/DataSet.h"
#include "platform/db/Numbers.h"

struct sqlite3;
struct sqlite3_stmt;

// A SELECT on the embedded source. Texts and bytes are views of SQLite's own row.
class TEmbeddedDataSet : public TDataSet {
public:
    TEmbeddedDataSet(std::shared_ptr<sqlite3> database, const QString& sql);

    void Open() override;
    void Close() override;
    void Next() override;
    void Describe() override;
    void Finish(TRowBatch& batch) const override;
    void Fill(TRowBatch& batch) override;

private:
    using TStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    TStatement Prepare() const;
    void ReadColumns();
    bool StoresUtf8() const;
    void Step();
    bool StepStatement();
    void ReadValue(size_t index, TValue& value);

    std::shared_ptr<sqlite3> database_;
    std::string sql_;
    TStatement statement_;
    std::vector<TDecimalBuffer> digits_;
    bool storesUtf8_ = false;
};
