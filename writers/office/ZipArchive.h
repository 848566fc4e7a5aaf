#pragma once

#include <optional>

#include "writers/office/ParallelDeflater.h"

// The zip container of an office document, written into an output file.
class TZipArchive {
public:
    // Its entries compress on the threads of the pool.
    TZipArchive(TOutputFile& out, TDeflatePool& pool);
    ~TZipArchive();

    void AddEntry(const QString& name, const QString& text);
    void AddStoredEntry(const QString& name, const QString& text);

    // An entry of any size, one at a time.
    void BeginEntry(const QString& name);
    void Write(std::string_view bytes) { deflater_->Write(bytes); }
    void EndEntry();

    void Close();

private:
    class TMinizip;

    TOutputFile& out_;
    TDeflatePool& pool_;
    std::unique_ptr<TMinizip> zip_;
    QString entryName_;
    // An entry's header comes first and has to say whether it is ZIP64, so the compressed bytes wait here.
    std::optional<TOutputFile> compressed_;
    std::optional<TParallelDeflater> deflater_;
};
