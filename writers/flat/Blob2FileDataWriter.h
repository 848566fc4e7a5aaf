#pragma once

#include <map>
#include <optional>
#include <set>

#include <QRegularExpression>

#include "framework/CoreDataWriter.h"
#include "platform/db/FileRegister.h"
#include "platform/system/FileCommit.h"
#include "platform/system/HiddenFiles.h"
#include "platform/system/NamedLock.h"
#include "writers/flat/Blob2FileWriterProperties.h"
#include "writers/flat/MadeFolders.h"

// Writes each large or binary value to a file of its own. The files of an object appear together, when it is closed,
// and the files from before that the template names for any of its rows, and that it does not write again, go with
// them. The folders that the run makes for them go once no object of the run uses them, empty, or after a kill with
// the next run.
class TBlob2FileDataWriter : public TCoreDataWriter {
public:
    // The writers of a run share one register, so that no two of its values get the same file.
    void SetFileRegister(TFileRegister& files) { files_ = &files; }
    // Called before a value takes the name of its file, which another object of the run may have to come to first.
    std::function<void(const QString& fileName, const TOpenFolder& folder)> OnNewName;

    TBlob2FileWriterProperties& Properties() override { return properties_; }
    void Close() override;
    void Rollback() noexcept override;
    // Deletes the files from before that the template names for an object of these columns, as an object without rows
    // does where existing files may be deleted: it writes none, and none from before may look like its own.
    void RemoveExistingFiles(const std::vector<TColumn>& columns);
    // The canonical names of every file that the template can give an object of these columns, as patterns.
    static std::vector<QRegularExpression> NamePatterns(const TBlob2FileWriterProperties& properties,
                                                        const std::vector<TColumn>& columns);

private:
    void DoOpen() override;
    void DoWriteRecord(TRow row) override;

    bool GetsFile(size_t column, const TValue& value) const;
    bool HasFileType(size_t column) const;
    QStringList NameParts(size_t column) const;
    static QStringList NameParts(const TBlob2FileWriterProperties& properties, const QString& columnName);
    QString MakeFileName(size_t column, int64_t row) const { return nameParts_[column].join(QString::number(row)); }
    void WriteFile(size_t column, const TValue& value);
    void WritePictureOrBytes(TOutputFile& file, const TValue& value);
    std::set<QString> ClaimEarlierFiles();
    void Commit();
    std::unique_ptr<TNamedLock> WaitForLock(const QString& name) const;
    const std::shared_ptr<const TOpenFolder>& OutputFolder(bool create);
    std::shared_ptr<const TOpenFolder> FolderOf(const QString& fileName, bool create);
    // The folder that a file of the register was written through, or where it lies as seen from the output folder.
    std::shared_ptr<const TOpenFolder> RegisteredFolder(const QString& fileName) const;
    TPendingFileHandler WithFolders(const TPendingFileHandler& onFile) const;

    TBlob2FileWriterProperties properties_;
    TFileRegister* files_ = nullptr;
    int64_t owner_ = 0;                   // of the object's files in the register
    std::vector<bool> hasFiles_;          // by column, in this object
    std::vector<QStringList> nameParts_;  // by column: its file name, cut where the row's number goes
    // The folders of the object, as many as are held open, each opened once from the output folder; by the name of
    // its files' folder in the template, and as the register spells it.
    std::shared_ptr<const TOpenFolder> outputFolder_;
    std::map<QString, std::shared_ptr<const TOpenFolder>> folders_;
    std::map<QString, std::shared_ptr<const TOpenFolder>> registered_;
    mutable std::pair<QString, std::shared_ptr<const TOpenFolder>> reopened_;
    // The folders that the run made on the way to the object's files, which it uses until it ends.
    TMadeFolders madeFolders_;
    std::string head_;
};
