#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QStringList>

#include "platform/system/OutputFile.h"

class TOpenFolder;

// A folder of the run's own beside a file that another program writes, which only this user can enter, so that nobody
// else can put a link, a pipe or a file of theirs under the file's name. The program reaches it through its descriptor,
// whatever becomes of the names on the way, and the file takes its target's place through the descriptor of the
// target's folder. The folder goes with the object, and after a kill with the next run into the target's folder.
class TPrivateFolder {
public:
    // The program may also write further files there, named as the file with one of the suffixes appended.
    explicit TPrivateFolder(const QString& fileName, QStringList suffixes = {});
    ~TPrivateFolder();
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    // Raises EFileError where no file of that name could take the target's place: the name is kept for hidden files,
    // or a folder or another entry that is neither a regular file nor a link stands under it.
    static void RefuseTarget(const QString& fileName);

    int Descriptor() const;
    // The name of the file in it, for a program that gets the folder under folderName; with a suffix, of a further one.
    QString FileName(const QString& folderName, const QString& suffix = {}) const;

    // The file and the further files go to their targets in one commit, also with the removal of a further target that
    // the program left none for: each is first taken beside its target under a hidden name of the run, and after a kill
    // the next run leaves every target as it was, or finds each in its place.
    //
    // Takes the file. Returns false, changing nothing, when there is no file with content there that is a regular file
    // of this user with no other name. Raises EFileError naming the target where the target's name is not that of a
    // regular file or the file cannot be taken.
    bool Take();
    // Takes a copy of a further file for a target that may lie in another folder, as Take. Raises EFileError naming the
    // target also where the further file cannot be read, and saying so: a file that cannot be read is not one that is
    // missing.
    bool TakeCopy(const QString& suffix, const QString& target);
    // Puts what was taken in place of the targets and deletes the removals, or, when one of them cannot be, leaves
    // every target as it was. beforeChange is that of CommitFiles. What was taken and not put in place goes with the
    // folder.
    void CommitTaken(const QStringList& removals = {}, const TPendingFileHandler& beforeChange = {});

private:
    QString fileName_;
    QByteArray name_;
    QStringList suffixes_;
    std::shared_ptr<const TOpenFolder> folder_;
    std::optional<TBearer> found_;  // as the program began, where others can rename in the folder
    QByteArray ownName_;
    std::shared_ptr<const TOpenFolder> own_;
    std::optional<TPendingFile> taken_;
    std::vector<std::unique_ptr<TOutputFile>> copies_;
};
