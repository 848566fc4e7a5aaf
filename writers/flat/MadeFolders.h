#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QString>

#include <sys/types.h>

class TOpenFolder;

// An object's part in the folders that the run makes on the way to the files of its BLOB objects. Such a folder is the
// run's, not the object's that made it: each object that enters it uses it until it lets go, and the last one to let go
// deletes it, deepest first, where it is still the folder made and empty; one that holds something by then is no longer
// the run's to delete. Entering and deleting take turns, so that no object finds a folder gone that it has entered.
// Each is noted in the run's record before it is made, so that after a kill the next run deletes it.
class TMadeFolders {
public:
    TMadeFolders() = default;
    ~TMadeFolders() { LetGo(); }
    TMadeFolders(const TMadeFolders&) = delete;
    TMadeFolders& operator=(const TMadeFolders&) = delete;

    // The folder that relative leads to from root, entered level by level; with create, each one that is missing is
    // made. Null where one is missing without create. A folder is reached again from root to be deleted.
    std::shared_ptr<const TOpenFolder> Enter(const std::shared_ptr<const TOpenFolder>& root, const QString& relative,
                                             bool create);
    // Where one cannot be reached or deleted, the record keeps it for the next run, and a commit warning names both.
    void LetGo() noexcept;

private:
    using TKey = std::pair<dev_t, ino_t>;

    void Use(const TOpenFolder& folder);
    std::shared_ptr<const TOpenFolder> Make(const std::shared_ptr<const TOpenFolder>& root, const TOpenFolder& parent,
                                            const QString& reached, const QString& name);

    std::vector<TKey> used_;  // in the order entered, so that a folder comes after those that it lies in
    std::set<TKey> using_;
};
