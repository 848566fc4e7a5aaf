#pragma once

#include <string>

#include <QFile>

class TOutputFile;

// We add only to files that we wrote and that nothing has changed since, because we would lose whatever else another
// program keeps in them. Such a file carries a seal where its format leaves room: a mark and a checksum of all its
// other bytes.

constexpr int64_t kSealSize = 12;

// For a file that is otherwise finished.
void SealFile(TOutputFile& file, int64_t sealOffset);

// An existing file whose seal is unbroken. Anyone can forge a seal, so its content still has to be read with care.
class TSealedFile {
public:
    // The file that the output file is to replace, found through the same opening of its folder, and not through a
    // link under its name, which the output file replaces. Raises for any other file.
    TSealedFile(const TOutputFile& replaced, int64_t sealOffset);

    int64_t Size() const { return size_; }
    // Raises EDamagedFile for bytes that the file does not have.
    std::string Read(int64_t offset, int64_t count);

private:
    QString fileName_;
    QFile file_;
    int64_t size_ = 0;
};
