#pragma once

#include "framework/FileDataWriter.h"
#include "framework/UniqueNames.h"
#include "writers/flat/XMLOutput.h"
#include "writers/flat/XMLSchema.h"
#include "writers/flat/XMLWriterProperties.h"

// An XML document of one table or of all tables of a run, and its schema.
class TXMLDataWriter : public TSingleFileDataWriter {
public:
    TXMLWriterProperties& Properties() override { return properties_; }
    QStringList CompanionFileNames(const QString& fileName) const override;

private:
    struct TTags {
        TTags(const QString& name, int depth, bool holdsElements);

        std::string Start;
        std::string End;
    };

    void BeginFile() override;
    void BeginTable() override;
    void WriteRow(TRow row) override;
    void EndTable() override;
    void EndFile() override;
    void DiscardTable() noexcept override;

    TXMLWriterProperties properties_;
    std::optional<TXMLOutput> xml_;
    TUsedNames tableNames_;  // of the file's completed tables
    QString tableName_;
    const TTags rowTags_{kXMLRowName, 2, true};
    std::vector<TTags> columnTags_;

    TOutputFile* schemaFile_ = nullptr;
    QString tableDeclarations_;
    std::vector<TXMLSchemaColumn> schemaColumns_;  // empty without a schema
};
