/*
 * Declares a writer that holds back a table's rows until the end, since its header describes them
 * all. The encoder and the survey are set when a table begins.
 */
#pragma once

#include <optional>

#include "framework/FileDataWriter.h"
#include "framework/TableSurvey.h"
#include "platform/system/TextEncoder.h"
#include "xbase/CodePages.h"
#include "xbase/MemoFile.h"
#include "xbase/TableLayout.h"

// A DBF table and, when it has long texts, its memo file.
class TDBFDataWriter : public TFileDataWriter {
public:
    TDBFWriterProperties& Properties() override { return properties_; }
    bool LimitsColumns() const override { return true; }
    // Also called by BeginTable, so a table with too many columns fails before a row is taken.
    void CheckColumnCount(size_t count) const override;
    QStringList CompanionFileNames(const QString& fileName) const override;

private:
    void BeginTable() override;
    void WriteRow(TRow row) override;
    void EndTable() override;
    void DiscardTable() noexcept override;

    void PutValue(size_t column, const TValue& value, const dbf::TField& field, char* place);
    void PutMemo(size_t column, const TValue& value, const dbf::TField& field, char* place);
    // Valid until the next call.
    std::string_view Encode(size_t column, std::string_view text);

    TDBFWriterProperties properties_;
    dbf::TCodePage codePage_{};
    std::optional<TTextEncoder> encoder_;
    // Holds the rows between BeginTable and DiscardTable.
    std::optional<TTableSurvey> survey_;
    std::optional<dbf::TMemoFile> memos_;
    // Backs the views that Encode returns for texts beyond ASCII.
    std::string encoded_;
};
