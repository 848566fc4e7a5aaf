#pragma once

#include "framework/FileDataWriter.h"
#include "framework/TextEscaper.h"
#include "writers/flat/HtmlWriterProperties.h"

// An HTML document in UTF-8 with one table.
class THtmlDataWriter : public TFileDataWriter {
public:
    THtmlDataWriter();

    THtmlWriterProperties& Properties() override { return properties_; }

private:
    void BeginFile() override;
    void BeginTable() override;
    void WriteRow(TRow row) override;
    void EndTable() override;
    void EndFile() override;

    void WriteCells(TRow row, std::string_view start, std::string_view end);

    THtmlWriterProperties properties_;
    TTextEscaper escaper_;
};
