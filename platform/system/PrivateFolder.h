#pragma once

#include <memory>

#include <QStringList>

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

    int Descriptor() const;
    // The name of the file in it, for a program that gets the folder under folderName; with a suffix, of a further one.
    QString FileName(const QString& folderName, const QString& suffix = {}) const;

    // Puts the file in place of the target. Returns false, changing nothing, when there is no file with content there
    // that is a regular file of this user with no other name.
    bool Commit() const;
    // Writes a further file that the program has left there in place of the target, which may lie in another folder.
    // Returns false, changing nothing, when there is none that is a regular file of this user with no other name.
    bool CommitCopy(const QString& suffix, const QString& target) const;

private:
    QString fileName_;
    QByteArray name_;
    QStringList suffixes_;
    std::shared_ptr<const TOpenFolder> folder_;
    QByteArray ownName_;
    std::shared_ptr<const TOpenFolder> own_;
};
