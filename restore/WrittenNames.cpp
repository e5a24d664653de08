/*
 * Tells which item of the run a name in the target leads to, and records what the run writes, all
 * keyed into one WrittenItems table. Where the volume keeps stable numbers, the keys are device
 * and inode. Elsewhere they are chained hashes of the target path, each folder name and, for
 * files, size and modification time. Folders are resolved from the target down through folderAt,
 * childOf and tellApart, and cached by the key of the name reached. Listings of standing folders
 * are read lazily. beginIn must come first, since lookups go through the target and FileCalls it
 * sets.
 */
#include "restore/WrittenNames.h"

#include "restore/FolderBeneath.h"

#include "base/UniqueFd.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <utility>

namespace restore {

namespace {

// What keys of one kind are made of, so that kinds never meet.
constexpr std::uint64_t kRootTag = 0x726F6F74u;
constexpr std::uint64_t kChildTag = 0x6368696C64u;
constexpr std::uint64_t kUntoldTag = 0x756E746F6C64u;
constexpr std::uint64_t kStampTag = 0x7374616D70u;
// kTakenTag is XORed into a folder key rather than mixed, to give a second stamp scope for files
// that took a listed entry's place.
constexpr std::uint64_t kTakenTag = 0x74616B656Eu;

std::uint64_t textKey(std::string_view text) {
    // Mixed like every key, since WrittenItems picks a slot by a key's low bits.
    return mixedKey(std::hash<std::string_view>{}(text));
}

std::uint64_t textKey(const QByteArray& text) {
    return textKey(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

// What a folder lists, in one number: two folders that list the same entries give the same.
std::uint64_t entriesPrint(const std::vector<ListedEntry>& entries) {
    // Entries are summed rather than chained, so the print does not depend on listing order. The
    // count is mixed in first. The folder flag flips the low bit of the name key, so a file and a
    // folder of one name give different terms.
    std::uint64_t print = mixedKey(entries.size());
    for (const ListedEntry& entry : entries)
        print += mixedKey(textKey(entry.name) ^ (entry.folder ? 1u : 0u));
    return print;
}

bool sameSizeAndTime(const struct stat& one, const struct stat& other) {
    const base::FileStamp a = base::FileStamp::of(one);
    const base::FileStamp b = base::FileStamp::of(other);
    return a.size == b.size && a.modified == b.modified;
}

} // namespace

void WrittenNames::beginIn(const QString& targetPath, int target, const FileCalls& calls) {
    // Every folder key descends from this root key. A different target drops the cached last
    // folder, whose key was built on the old root.
    const std::uint64_t root = mixedKey(textKey(QFile::encodeName(targetPath)) ^ kRootTag);
    if (root != root_)
        lastFolder_.reset();
    root_ = root;
    target_ = target;
    calls_ = &calls;
}

std::uint64_t WrittenNames::nameKey(const QByteArray& name) {
    return textKey(name);
}

std::uint64_t WrittenNames::childKey(std::uint64_t parent, const QByteArray& name) {
    return mixedKey(mixedKey(parent ^ kChildTag) ^ nameKey(name));
}

std::uint64_t WrittenNames::untoldKey(std::uint64_t reached) {
    return mixedKey(reached ^ kUntoldTag);
}

std::uint64_t WrittenNames::stampKey(std::uint64_t scope, const base::FileStamp& stamp) {
    return mixedKey(mixedKey(mixedKey(scope ^ kStampTag) ^ static_cast<std::uint64_t>(stamp.size)) ^
                    static_cast<std::uint64_t>(stamp.modified));
}

std::uint64_t WrittenNames::stampKey(std::uint64_t scope, const struct stat& status) {
    return stampKey(scope, base::FileStamp::of(status));
}

std::vector<std::uint64_t> WrittenNames::placesOf(const Folder& folder) const {
    std::vector<std::uint64_t> places{folder.key};
    if (folder.kind == FolderKind::Untold)
        if (const auto among = untoldAmong_.find(folder.key); among != untoldAmong_.end())
            places.insert(places.end(), among->second.begin(), among->second.end());
    return places;
}

WrittenNames::Folder WrittenNames::folderAt(QStringView path) {
    if (lastFolder_ && path == lastPath_)
        return *lastFolder_;
    Folder folder{root_, FolderKind::Found};
    qsizetype start = 0;
    // Walks the path from the target down, each component resolved under the folder before it; an
    // empty path gives the target itself as Found. For "a/b", "a" is resolved with parent path ""
    // and "b" with parent path "a", the text left of the slash before it.
    while (!path.isEmpty()) {
        const qsizetype slash = path.indexOf(u'/', start);
        const QStringView component = slash < 0 ? path.mid(start) : path.mid(start, slash - start);
        // Passing -1 lets childOf open the parent at that path only when the child is not cached
        // already.
        folder = childOf(folder, path.left(std::max<qsizetype>(start - 1, 0)),
                         QFile::encodeName(component.toString()), -1);
        if (slash < 0)
            break;
        start = slash + 1;
    }
    lastPath_ = path.toString();
    lastFolder_ = folder;
    return folder;
}

WrittenNames::Folder WrittenNames::childOf(const Folder& parent, QStringView parentPath,
                                           const QByteArray& name, int parentFd) {
    // The key of the name as reached; folders_ caches the outcome under it, whatever folder it
    // turned out to be.
    const std::uint64_t key = childKey(parent.key, name);
    // Below a folder not told apart, a folder is not either: it may be the folder of that name
    // in each folder the parent may be.
    if (parent.kind == FolderKind::Untold) {
        // The untold child's candidates are the same name under each candidate of the parent,
        // computed once and kept.
        const Folder child{untoldKey(key), FolderKind::Untold};
        if (!untoldAmong_.contains(child.key)) {
            std::vector<std::uint64_t> among;
            if (const auto above = untoldAmong_.find(parent.key); above != untoldAmong_.end())
                for (const std::uint64_t folder : above->second)
                    among.push_back(childKey(folder, name));
            untoldAmong_.emplace(child.key, std::move(among));
        }
        return child;
    }
    if (const auto known = folders_.find(key); known != folders_.end())
        return known->second;
    // The opened parent stays open until this function returns, so tellApart below can still read
    // through it.
    base::UniqueFd opened;
    if (parentFd < 0) {
        int error = 0;
        opened = openFolderBeneath(target_, parentPath, false, *calls_, error);
        parentFd = opened.get();
    }
    Folder child{untoldKey(key), FolderKind::Untold};
    // A parent that cannot be opened leaves the child untold with no candidates.
    if (parentFd < 0)
        untoldAmong_.emplace(child.key, std::vector<std::uint64_t>{});
    else if (parent.kind == FolderKind::Found && isListed(parent, parentFd, name))
        child = {key, FolderKind::Found};
    else
        child = tellApart(parent, parentFd, name);
    // Every outcome is cached, untold ones included, so each name is resolved once.
    folders_.emplace(key, child);
    return child;
}

WrittenNames::Folder WrittenNames::tellApart(const Folder& parent, int parentFd,
                                             const QByteArray& name) {
    const std::uint64_t key = childKey(parent.key, name);
    // Candidates are kept only up to kFoldersItMayBe; beyond that the untold folder gets none, and
    // its names are kept under its own key alone.
    const auto untoldAmong = [&](const std::vector<std::uint64_t>& among) {
        const Folder untold{untoldKey(key), FolderKind::Untold};
        untoldAmong_[untold.key] =
            among.size() <= kFoldersItMayBe ? among : std::vector<std::uint64_t>{};
        return untold;
    };
    const std::optional<std::vector<ListedEntry>> entries = calls_->listFolder(parentFd);
    // An unreadable listing leaves the folder untold with no candidates.
    if (!entries)
        return untoldAmong({});
    // The listing of a standing parent is kept, so isListed need not read it again.
    if (parent.kind == FolderKind::Found)
        keepListing(parent.key, *entries);
    const std::string_view reachedName(name.constData(), static_cast<std::size_t>(name.size()));
    std::vector<const ListedEntry*> folders;
    for (const ListedEntry& entry : *entries) {
        if (entry.name == reachedName) // its own entry, made by someone else
            return {key, FolderKind::Found};
        if (entry.folder)
            folders.push_back(&entry);
    }
    const auto keysOf = [&](const std::vector<const ListedEntry*>& listed) {
        std::vector<std::uint64_t> keys;
        for (const ListedEntry* folder : listed)
            keys.push_back(
                childKey(parent.key, QByteArray(folder->name.data(),
                                                static_cast<qsizetype>(folder->name.size()))));
        return keys;
    };
    struct stat reached {};
    // Past kFoldersLookedThrough folders, or when the name does not stat as a folder, no
    // comparison is tried.
    if (folders.size() > kFoldersLookedThrough ||
        calls_->statAt(parentFd, name.constData(), &reached) != 0 || !S_ISDIR(reached.st_mode))
        return untoldAmong({});
    std::vector<const ListedEntry*> alike;
    // The reached name is not listed, so the entry it really is must be among these listed folders
    // with equal size and time. For example, a name such as DOCS that reaches a listed Docs stats
    // with the times of Docs.
    for (const ListedEntry* folder : folders) {
        struct stat status {};
        if (calls_->statAt(parentFd, folder->name.c_str(), &status) == 0 &&
            S_ISDIR(status.st_mode) && sameSizeAndTime(status, reached))
            alike.push_back(folder);
    }
    // A look at one of them through another spelling may show older times: then any may be it.
    if (alike.empty() || alike.size() > kFoldersItMayBe)
        return untoldAmong(alike.empty() ? keysOf(folders) : std::vector<std::uint64_t>{});
    // Of the folders alike in size and time, the one that lists what the name reached lists.
    const auto printOf = [this, parentFd](const char* folderName) -> std::optional<std::uint64_t> {
        // O_NOFOLLOW keeps a symbolic link from standing in for a folder. A folder that cannot be
        // opened or listed gives no print and so matches nothing.
        const base::UniqueFd folder(calls_->openAt(
            parentFd, folderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
        if (!folder)
            return std::nullopt;
        const std::optional<std::vector<ListedEntry>> listed = calls_->listFolder(folder.get());
        return listed ? std::optional(entriesPrint(*listed)) : std::nullopt;
    };
    const std::optional<std::uint64_t> reachedPrint = printOf(name.constData());
    std::vector<const ListedEntry*> same;
    for (const ListedEntry* folder : alike)
        if (reachedPrint && printOf(folder->name.c_str()) == reachedPrint)
            same.push_back(folder);
    // With no equal print or several, the folder stays untold among those that matched, or among
    // all alike when none did.
    if (same.size() != 1)
        return untoldAmong(keysOf(same.empty() ? alike : same));
    const std::uint64_t found = keysOf(same).front();
    // A match already cached, such as a folder the run made, keeps its cached kind.
    if (const auto known = folders_.find(found); known != folders_.end())
        return known->second;
    return {found, FolderKind::Found};
}

void WrittenNames::keepListing(std::uint64_t folderKey, const std::vector<ListedEntry>& entries) {
    // Replaces any earlier listing of the folder with its name keys, sorted for the binary search
    // in isListed.
    std::vector<std::uint64_t>& names = listings_[folderKey];
    names.clear();
    names.reserve(entries.size());
    for (const ListedEntry& entry : entries)
        names.push_back(textKey(entry.name));
    std::sort(names.begin(), names.end());
}

bool WrittenNames::isListed(const Folder& folder, int fd, const QByteArray& name) {
    auto listing = listings_.find(folder.key);
    // A standing folder is listed only the first time one of its names is asked for.
    if (listing == listings_.end()) {
        const std::optional<std::vector<ListedEntry>> entries = calls_->listFolder(fd);
        // A folder that cannot be listed lists nothing: its names are then looked at as names
        // listed otherwise, which errs towards a name held.
        keepListing(folder.key, entries ? *entries : std::vector<ListedEntry>{});
        listing = listings_.find(folder.key);
    }
    return std::binary_search(listing->second.begin(), listing->second.end(), nameKey(name));
}

NameLook WrittenNames::look(const ReachedFolder& folder, const QByteArray& name) {
    NameLook seen;
    // No folder, an empty name or a name that does not stat gives exists false and no owner.
    if (folder.fd < 0 || name.isEmpty() ||
        calls_->statAt(folder.fd, name.constData(), &seen.status) != 0)
        return seen;
    seen.exists = true;
    const struct stat& status = seen.status;
    // With stable numbers, the item's device and inode alone tell, whatever name reached it.
    if (folder.volume.stableNumbers) {
        seen.owner = items_.ownerOf(WrittenItems::numberKey(status.st_dev, status.st_ino));
        return seen;
    }
    const Folder at = folderAt(folder.path);
    // In an untold folder no listing is trusted, so every candidate place is tried.
    if (at.kind == FolderKind::Untold) {
        // The name in each folder it may be, by itself or by a file of its size and time.
        for (const std::uint64_t place : placesOf(at)) {
            if ((seen.owner = items_.ownerOf(childKey(place, name))) ||
                (!S_ISDIR(status.st_mode) &&
                 (seen.owner = items_.ownerOf(stampKey(place, status)))))
                break;
        }
        return seen;
    }
    // A hit under the name's own key is the run's item written under that very name.
    if ((seen.owner = items_.ownerOf(childKey(at.key, name))))
        return seen;
    if (S_ISDIR(status.st_mode)) {
        // Uses the folder already open. listedOtherwise holds when the name resolved to a key
        // other than its own: another listed folder or an untold one.
        const Folder reached = childOf(at, folder.path, name, folder.fd);
        seen.listedOtherwise = reached.key != childKey(at.key, name);
        // The run's folders are kept under the folder keys themselves, as keepFolders does, so a
        // hit on any candidate key owns it.
        for (const std::uint64_t place : placesOf(reached))
            if ((seen.owner = items_.ownerOf(place)))
                break;
        return seen;
    }
    // A folder the run made lists only what the run wrote (each found by its own name above)
    // and what others put there.
    const bool listed = at.kind == FolderKind::Found && isListed(at, folder.fd, name);
    // In a Made folder the name counts as neither listed nor listed otherwise, so only the plain
    // stamp key is asked.
    seen.listedOtherwise = at.kind == FolderKind::Found && !listed;
    // A file of the run that took the place of an entry listed otherwise may bear that entry's
    // name (the volume kept it) or leave it in the listing read before: a listed name of the
    // same size and time is taken for it.
    seen.owner = items_.ownerOf(stampKey(listed ? at.key ^ kTakenTag : at.key, status));
    return seen;
}

void WrittenNames::keepFile(const ReachedFolder& folder, const QByteArray& name,
                            const base::FileStamp& written, int row, const NameLook& before) {
    const WrittenItems::Owner owner{row, 0};
    // Mirrors look: each key that look asks for this file afterwards is kept here.
    if (folder.volume.stableNumbers) {
        items_.keep(WrittenItems::numberKey(static_cast<dev_t>(written.device),
                                            static_cast<ino_t>(written.inode)),
                    owner);
        return;
    }
    // The name key is kept in each case. The stamp key is what finds the file when the volume
    // later shows it under another name.
    const Folder at = folderAt(folder.path);
    items_.keep(childKey(at.key, name), owner);
    if (at.kind == FolderKind::Untold) {
        for (const std::uint64_t place : placesOf(at)) {
            items_.keep(childKey(place, name), owner);
            items_.keep(stampKey(place, written), owner);
        }
        return;
    }
    items_.keep(stampKey(at.key, written), owner);
    // The taken-tag stamp is the one look asks for when a name is listed, so a file that took an
    // entry listed under another name is found under that listed name.
    if (before.listedOtherwise)
        items_.keep(stampKey(at.key ^ kTakenTag, written), owner);
}

void WrittenNames::keepFolders(QStringView relative, int existing, const ReachedFolder& deepest,
                               int row, bool ownFolder) {
    // Example: "a/b/c" gives depth 3; with existing 1, folders b and c were made and get owners of
    // depth 2 and 3.
    const int depth = relative.isEmpty() ? 0 : static_cast<int>(relative.count(u'/')) + 1;
    if (existing >= depth)
        return;
    // The deepest folder gets depth 0 when it is the row's own item, the same owner a file of that
    // row gets.
    const auto ownerAt = [&](int d) {
        return WrittenItems::Owner{row, ownFolder && d == depth ? 0 : d};
    };
    const QList<QStringView> components = relative.split(u'/');
    if (deepest.volume.stableNumbers) {
        // Each made folder by its numbers: the deepest as held, the others opened for them.
        struct stat deepestStatus {};
        // Without the deepest folder's status nothing is kept.
        if (calls_->statOpen(deepest.fd, &deepestStatus) != 0)
            return;
        qsizetype length = 0;
        for (int d = 1; d <= depth; ++d) {
            // length ends at the d-th component: for "a/b/c", 1, then 3, then 5.
            length += components[d - 1].size() + (d > 1 ? 1 : 0);
            if (d <= existing)
                continue;
            struct stat status = deepestStatus;
            // Only folders above the deepest are opened again; one that can no longer be opened or
            // stat'ed is skipped.
            if (d < depth) {
                int error = 0;
                const base::UniqueFd opened =
                    openFolderBeneath(target_, relative.left(length), false, *calls_, error);
                if (!opened || calls_->statOpen(opened.get(), &status) != 0)
                    continue;
            }
            items_.keep(WrittenItems::numberKey(status.st_dev, status.st_ino), ownerAt(d));
        }
        return;
    }
    // The folders that stood there as reached, then each made one by its name.
    qsizetype standingLength = 0;
    // standingLength spans the first `existing` components, the folders that stood before the row.
    for (int d = 0; d < existing; ++d)
        standingLength += components[d].size() + (d > 0 ? 1 : 0);
    Folder folder = folderAt(relative.left(standingLength));
    for (int d = existing; d < depth; ++d) {
        const QByteArray name = QFile::encodeName(components[d].toString());
        if (folder.kind == FolderKind::Untold) {
            // Below an untold folder the made one is untold too. childOf's untold branch opens
            // nothing, so no parent path is needed.
            folder = childOf(folder, {}, name, -1);
        } else {
            // Otherwise the folder is Made and recorded, replacing any earlier outcome for its
            // key, so it is never listed later.
            folder = {childKey(folder.key, name), FolderKind::Made};
            folders_[folder.key] = folder;
        }
        // The folder is kept under each key its place may be known by, the keys look matches for a
        // reached folder.
        for (const std::uint64_t place : placesOf(folder))
            items_.keep(place, ownerAt(d + 1));
    }
    // folders_ may have changed under the cached path, so the next folderAt resolves it again.
    lastFolder_.reset();
}

std::size_t WrittenNames::bytes() const {
    // An estimate: vector capacities plus a fixed allowance per map entry.
    std::size_t kept = items_.bytes() + folders_.size() * (sizeof(Folder) + 32);
    for (const auto& [key, names] : listings_)
        kept += names.capacity() * sizeof(std::uint64_t) + sizeof names + 32;
    for (const auto& [key, among] : untoldAmong_)
        kept += among.capacity() * sizeof(std::uint64_t) + sizeof among + 32;
    return kept;
}

// Root, target and calls stay as they are.
void WrittenNames::clear() {
    items_.clear();
    folders_.clear();
    untoldAmong_.clear();
    listings_.clear();
    lastFolder_.reset();
}

} // namespace restore
