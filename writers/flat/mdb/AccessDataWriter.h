/*
 * Takes the rows of each object into a survey and turns them into a table of one database when the
 * object ends. The database lives from BeginFile to EndFile, the survey from BeginTable to
 * EndTable or DiscardTable. The Put methods are used only during the replay in EndTable.
 */
#pragma once

#include "framework/FileDataWriter.h"
#include "framework/TableSurvey.h"
#include "writers/flat/mdb/AccessWriterProperties.h"
#include "writers/flat/mdb/Database.h"

// The objects of a run as the tables of one MS Access database.
class TAccessDataWriter : public TSingleFileDataWriter {
public:
    TAccessWriterProperties& Properties() override { return properties_; }
    bool LimitsColumns() const override { return true; }
    void CheckColumnCount(size_t count) const override;
    bool IsSameTable(const QString& name, const QString& other) const override;

    // Raises for a name that promises another format than the one we write.
    static void CheckFileName(const QString& fileName);

private:
    void BeginFile() override;
    void BeginTable() override;
    void WriteRow(TRow row) override;
    void EndTable() override;
    void EndFile() override { database_->Finish(); }
    // Enough to drop a table, as none of its rows have gone to the database before EndTable.
    void DiscardTable() noexcept override { survey_.reset(); }
    bool AddsToExistingFile() const override { return true; }

    void PutValue(jet::TTableWriter& table, size_t column, const TValue& value);
    void PutText(jet::TTableWriter& table, size_t column, const TValue& value);
    void PutLongValue(jet::TTableWriter& table, size_t column, const TValue& value);

    TAccessWriterProperties properties_;
    std::optional<jet::TDatabase> database_;
    QString tableName_;
    std::optional<TTableSurvey> survey_;
    // Scratch space that is reused from value to value to save allocations. Its content means
    // nothing between two calls.
    std::u16string text_;
    std::string compressed_;
};
