#pragma once

#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/oracle/OciSession.h"

// What one batch of rows may take of memory.
constexpr size_t kOciBatchBytes = 4 << 20;

// A result column as the server describes it.
struct TOciDescription {
    const TOciSession& Session;
    oci::Handle Statement;
    uint32_t Position;  // from 1
    QString Name;
    oci::DataType Type;
    int Bytes;
    int Characters;
    int Precision;
    int Scale;
    uint8_t CharsetForm;
    bool Nullable;
};

// The buffers that the client fetches one column of a batch into, and their reading as values.
class TOciColumn {
public:
    static std::unique_ptr<TOciColumn> Describe(const TOciSession& session, oci::Handle statement, uint32_t position);

    TOciColumn(const TOciColumn&) = delete;
    virtual ~TOciColumn() = default;

    TColumn Column;

    virtual size_t BytesPerRow() const = 0;
    virtual void Define(uint32_t rows) = 0;
    // Called before every fetch.
    virtual void ReleaseBatch() {}
    // The value lasts until the next call. Its error names neither the column nor the row.
    TValue ValueAt(uint32_t row);
    // What one value keeps in a batch at most: more than a block where the batch keeps the values as views.
    virtual size_t MaxKeptBytes() const = 0;
    // Puts the values of the rows from first on into the column of the batch's next rows, and returns how many it put
    // before the first value that cannot be read, whose error ValueAt raises.
    virtual uint32_t Put(TRowBatch& batch, size_t column, uint32_t first, uint32_t count);

protected:
    static constexpr int16_t kNull = -1;

    TOciColumn(const TOciDescription& description, TColumnType type);

    void DefineArray(uint32_t rows, void* values, size_t valueSize, oci::DataType type);
    virtual TValue Decode(uint32_t row) = 0;
    // Put for a kind of column, whose Decode is then called directly.
    template <typename Kind>
    static uint32_t PutEach(Kind& self, TRowBatch& batch, size_t column, uint32_t first, uint32_t count);

    const TOciDescription description_;
    const TOciSession& session_;
    std::vector<int16_t> indicators_;
    std::vector<uint32_t> lengths_;
};
