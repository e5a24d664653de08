#pragma once
// Which file or folder of the restore run a name of its target leads to, as the target's volume
// itself tells, so that no file of the run replaces, or is asked about against, another file or
// folder of the same run that the volume takes the name for.
//
// Where the volume keeps its files' device and inode numbers, the look at the name tells: a
// name the volume takes for another (any letter case it folds, a case-insensitive folder)
// leads to the other's numbers. exFAT, FAT, FUSE and network volumes give a file new numbers
// and fold names by rules of their own (exFAT's upcase table, FAT's short names and trailing
// dots, a server's rules), so there the folders' listings tell which names are one:
// - a name its folder lists under that very name is that entry: the run's when the run wrote
//   that very name there;
// - a name that leads to an entry its folder does not list under that name is one the volume
//   takes for another entry: a file of the run when a file the run wrote in that folder shows
//   the same size and modification time now;
// - a folder reached under a name its parent does not list is the one listed folder of the same
//   size, modification time and entries; where no single one is, the folder is not told apart
//   from the few it may be, and its names count as the names of each of them.
// A folder that stood there before the run is listed once, the first time one of its names is
// to be told; a folder the run made lists nothing but what the run wrote, and is never read. A
// file of the run that took the place of an entry listed under another name may keep that name
// (as a FAT driver may), so a listed name there of its size and time is taken for it.
//
// Where a guess is left, it errs towards a name held: a file that cannot be told from one of
// the run is not restored (with its error row), never written over one.

#include "base/FileStamp.h"
#include "base/VolumeRules.h"
#include "restore/FileCalls.h"
#include "restore/WrittenItems.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace restore {

// A folder below the restore's target folder, open, as a file's place reached it.
struct ReachedFolder {
    int fd = -1;      // -1: the folder is not there
    QStringView path; // below the target folder: "a/b"; "": the target folder
    base::VolumeRules volume;
};

// What one look at a name of a folder found.
struct NameLook {
    bool exists = false;
    struct stat status {};
    // The file or folder of the run the name leads to, if any (the row's own one included).
    std::optional<WrittenItems::Owner> owner;
    // The name leads to an entry its folder lists under another name.
    bool listedOtherwise = false;
};

class WrittenNames {
public:
    // A run into the target folder `targetPath`, open as `target`, begins or goes on; the
    // target is reached through `calls` (every call filled).
    void beginIn(const QString& targetPath, int target, const FileCalls& calls);

    // Looks once at `name` in `folder`.
    NameLook look(const ReachedFolder& folder, const QByteArray& name);

    // The file of `row` took `name` in `folder`, as `written` shows it; `before` is what the
    // look just before its rename found there.
    void keepFile(const ReachedFolder& folder, const QByteArray& name,
                  const base::FileStamp& written, int row, const NameLook& before);

    // The folders of the path `relative` below the target folder after its first `existing`
    // ones were made for `row` (the deepest, open, in `deepest`); the last of them is the row's
    // own when `ownFolder`.
    void keepFolders(QStringView relative, int existing, const ReachedFolder& deepest, int row,
                     bool ownFolder);

    bool empty() const { return items_.empty(); }
    // The memory kept.
    std::size_t bytes() const;
    // A new run: nothing written yet.
    void clear();

    // Folders a parent may list for a folder reached under another name to be told apart among
    // them, and how many it may be when it cannot; beyond either, the run does not know which
    // folder it is and keeps no name of the run in it apart from the names of other folders.
    static constexpr std::size_t kFoldersLookedThrough = 4096;
    static constexpr std::size_t kFoldersItMayBe = 16;

private:
    enum class FolderKind : std::uint8_t {
        Made,   // the run made it
        Found,  // it stood there, under a name its parent lists
        Untold, // reached under a name its parent lists otherwise, and not told apart from the
                // folders it may be (untoldAmong_)
    };
    struct Folder {
        std::uint64_t key = 0;
        FolderKind kind = FolderKind::Found;
    };

    // The folder reached at `path` below the target folder.
    Folder folderAt(QStringView path);
    // The keys under which the names of `folder` are kept: its own, and where it is not told
    // apart, those of the folders it may be.
    std::vector<std::uint64_t> placesOf(const Folder& folder) const;
    // The child `name` of `parent` reached under that name; `parentFd` is the parent open, or -1
    // when it is to be opened at `parentPath`.
    Folder childOf(const Folder& parent, QStringView parentPath, const QByteArray& name,
                   int parentFd);
    // The folder that `name` in `parent` (open as `parentFd`) leads to, told by the parent's
    // listing.
    Folder tellApart(const Folder& parent, int parentFd, const QByteArray& name);
    // Whether the folder `folder` (stood there; open as `fd`) lists `name`.
    bool isListed(const Folder& folder, int fd, const QByteArray& name);
    void keepListing(std::uint64_t folderKey, const std::vector<ListedEntry>& entries);

    static std::uint64_t nameKey(const QByteArray& name);
    static std::uint64_t childKey(std::uint64_t parent, const QByteArray& name);
    static std::uint64_t untoldKey(std::uint64_t reached);
    static std::uint64_t stampKey(std::uint64_t scope, const struct stat& status);
    static std::uint64_t stampKey(std::uint64_t scope, const base::FileStamp& stamp);

    WrittenItems items_;
    std::unordered_map<std::uint64_t, Folder> folders_; // by the key of the name reached
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> untoldAmong_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> listings_; // sorted name keys
    std::uint64_t root_ = 0;
    int target_ = -1;
    const FileCalls* calls_ = nullptr;
    // The folder last reached, as files of one folder come one after another.
    QString lastPath_;
    std::optional<Folder> lastFolder_;
};

} // namespace restore
