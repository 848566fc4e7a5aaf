#pragma once

#include <memory>

#include <QString>

#include <sys/types.h>

// A folder opened once, through which every file that an export makes, renames or deletes there goes, so that a folder
// on the way that is renamed or replaced by a link meanwhile takes nothing elsewhere. On the way to it a symbolic link
// is followed only where no other user could have put it there: in a folder that others can write and that is not
// sticky, or that is another user's, none is, whoever owns it, since they may have renamed it there; in a sticky one of
// this user's or root's, only this user's or root's.
// That holds in every such folder, whether the system protects links in sticky folders or not.
class TOpenFolder {
public:
    // An empty name is the current folder. With create, the folders that are missing are made; without it, a missing
    // folder gives null. Raises EFileError for anything else that stands in the way, a link that is not followed too.
    static std::shared_ptr<const TOpenFolder> Open(const QString& folder, bool create = true);
    // A folder below this one or, by "..", beside it.
    std::shared_ptr<const TOpenFolder> OpenRelative(const QString& relative, bool create = true) const;
    // A new folder in this one under that name, which only this user can enter. Raises EFileError, with errno saying
    // why, where none can be made so; one that it made but that the file system shows otherwise goes again.
    std::shared_ptr<const TOpenFolder> MakePrivate(const QString& name) const;

    TOpenFolder(int descriptor, QString path);
    ~TOpenFolder();
    TOpenFolder(const TOpenFolder&) = delete;
    TOpenFolder& operator=(const TOpenFolder&) = delete;

    int Descriptor() const { return descriptor_; }
    dev_t Device() const { return device_; }
    // Where it was when it was opened, without links.
    const QString& Path() const { return path_; }
    // Whether another user may rename what is in it: one who can write it where it is not sticky, or its owner where
    // that is another user; or where that cannot be told.
    bool OthersCanRename() const;

private:
    int descriptor_;
    dev_t device_ = dev_t(-1);
    QString path_;
};
