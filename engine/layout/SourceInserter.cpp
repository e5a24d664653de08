#include "engine/layout/SourceInserter.h"

#include "engine/layout/FolderListAhead.h"
#include "engine/layout/SourceSearch.h"

#include "base/MaskMatcher.h"
#include "base/Utf.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace dw {

namespace {

constexpr std::uint64_t kBlockBytes = 2048;
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

std::string childPath(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

// Fills `description` for a file of the search; its name's storage is reused from file to file.
void describeFileInto(const SourceItem& item, FileDescription& description) {
    base::assignUtf16(description.name, item.name);
    description.modifiedUtc = item.modifiedUtc;
    description.size = item.size;
    description.hidden = !item.name.empty() && item.name.front() == '.';
}

FileDescription describeFile(const SourceItem& item) {
    FileDescription description;
    describeFileInto(item, description);
    return description;
}

// One folder being walked: its children in search order and how far the walk has come.
struct FolderFrame {
    LayoutDir* target = nullptr;
    std::string folder;
    std::vector<SourceItem> children;
    std::size_t next = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// The folders of one walk, depth first with an explicit stack, and the storage that goes from
// folder to folder instead of being made anew for each.
class FolderWalk {
public:
    explicit FolderWalk(bool recursive) : recursive_(recursive) {}

    // Lists `path` and makes it the current folder, its entries going into `dir`; false when
    // it cannot be listed. A recursive walk announces the subfolders it will enter next, as it
    // will choose them.
    bool enter(LayoutDir& dir, std::string path, dev_t device, ino_t inode) {
        std::vector<SourceItem> children;
        if (!spareLists_.empty()) {
            children = std::move(spareLists_.back());
            spareLists_.pop_back();
        }
        if (!lister_.list(path, children)) {
            spareLists_.push_back(std::move(children));
            return false;
        }
        stack_.push_back({&dir, std::move(path), std::move(children), 0, device, inode});
        if (recursive_) {
            const FolderFrame& frame = stack_.back();
            subfolders_.clear();
            for (const SourceItem& child : frame.children)
                if (child.kind == SourceKind::Directory && !onCurrentPath(child))
                    subfolders_.push_back(childPath(frame.folder, child.name));
            lister_.expect(subfolders_);
        }
        return true;
    }

    bool done() const { return stack_.empty(); }
    FolderFrame& current() { return stack_.back(); }

    // The current folder's next subfolder to enter, in search order; none left once they have
    // all been entered, and none in a walk that is not recursive. Folders met again on the
    // current path (a folder mounted inside itself) are not entered.
    std::optional<SourceItem> nextSubfolder() {
        FolderFrame& frame = stack_.back();
        std::optional<SourceItem> subfolder;
        while (recursive_ && !subfolder && frame.next < frame.children.size()) {
            const SourceItem& child = frame.children[frame.next++];
            if (child.kind == SourceKind::Directory && !onCurrentPath(child))
                subfolder = child;
        }
        return subfolder;
    }

    // Ends the current folder; its list's storage serves a later one.
    void leave() {
        spareLists_.push_back(std::move(stack_.back().children));
        stack_.pop_back();
    }

private:
    bool onCurrentPath(const SourceItem& item) const {
        for (const auto& frame : stack_)
            if (frame.device == item.device && frame.inode == item.inode)
                return true;
        return false;
    }

    const bool recursive_;
    std::vector<FolderFrame> stack_;
    FolderListAhead lister_;
    std::vector<std::vector<SourceItem>> spareLists_;
    std::vector<std::string> subfolders_;
};

} // namespace

LayoutFile* SourceInserter::insertFile(std::u16string_view layoutDir, const SourcePath& source) {
    const auto item = describeSource(source.bytes);
    if (!item || item->kind != SourceKind::File)
        return nullptr;
    LayoutDir* dir = tree_.findLayoutDir(layoutDir);
    if (dir == nullptr)
        return nullptr;
    EntrySource entrySource;
    entrySource.path = source.bytes;
    entrySource.wide = source.wide;
    return tree_.addFileNode(*dir, describeFile(*item), entrySource);
}

LayoutFile* SourceInserter::insertFileWithName(std::u16string_view layoutDir,
                                               const SourcePath& source,
                                               std::u16string_view longName,
                                               std::u16string_view shortName,
                                               const PartialRange& range) {
    const auto item = describeSource(source.bytes);
    if (!item || item->kind != SourceKind::File)
        return nullptr;
    LayoutDir* dir = tree_.findLayoutDir(layoutDir);
    if (dir == nullptr)
        return nullptr;
    FileDescription description = describeFile(*item);
    description.name = longName;
    description.alias = shortName;
    EntrySource entrySource;
    entrySource.path = source.bytes;
    entrySource.wide = source.wide;
    if (range.partial) {
        // A range outside the source would be read as zeros that a size check cannot tell
        // from data.
        const std::int64_t total = std::int64_t{range.sizeGiB} * kGiB + range.sizeBytes;
        if (range.startBlock < 0 || total < 0)
            return nullptr;
        const std::uint64_t start = static_cast<std::uint64_t>(range.startBlock) * kBlockBytes;
        if (start + static_cast<std::uint64_t>(total) > item->size)
            return nullptr;
        description.size = static_cast<std::uint64_t>(total);
        entrySource.partial = true;
        entrySource.startBlock = range.startBlock;
    }
    return tree_.addFileNode(*dir, description, entrySource);
}

LayoutDir* SourceInserter::insertFolder(std::u16string_view layoutDir, const SourcePath& sourceDir,
                                        std::u16string_view fileMask, bool recursive,
                                        bool keepSourcePath) {
    LayoutDir* dir = tree_.findLayoutDir(layoutDir);
    if (dir == nullptr)
        return nullptr;
    std::string folder = sourceDir.bytes;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const auto item = describeSource(folder);
    if (!item || item->kind != SourceKind::Directory)
        return nullptr;
    LayoutDir* target = keepSourcePath ? keptSourcePathTarget(*dir, folder) : dir;
    if (target == nullptr)
        return nullptr;
    const bool complete = insertFolderContents(*target, *item, folder, base::utf16ToUtf8(fileMask),
                                               recursive, sourceDir.wide);
    return complete ? target : nullptr;
}

// The source folder's absolute path recreated below the layout directory; "/" gives the root.
LayoutDir* SourceInserter::keptSourcePathTarget(LayoutDir& layoutDir, const std::string& folder) {
    if (folder.empty() || folder.front() != '/')
        return nullptr;
    std::vector<std::u16string> components;
    for (const auto& part : std::filesystem::path(folder).lexically_normal().relative_path())
        if (!part.empty())
            components.push_back(base::utf8ToUtf16(part.native()));
    return tree_.makeLayoutPath(layoutDir, components);
}

// Walks the folder depth first: each folder's subfolders (in search order, each completely)
// before its files.
bool SourceInserter::insertFolderContents(LayoutDir& target, const SourceItem& top,
                                          const std::string& folder, const std::string& fileMask,
                                          bool recursive, bool wide) {
    bool complete = true;
    std::vector<const LayoutFile*> placed; // each entry a file of this walk became
    FileDescription description;           // its name's storage goes from file to file
    FolderWalk walk(recursive);
    if (!walk.enter(target, folder, top.device, top.inode))
        return false;
    while (!walk.done()) {
        FolderFrame& frame = walk.current();
        if (const std::optional<SourceItem> subfolder = walk.nextSubfolder()) {
            LayoutDir* made = tree_.createDir(*frame.target, base::utf8ToUtf16(subfolder->name),
                                              subfolder->modifiedUtc);
            const std::string path = childPath(frame.folder, subfolder->name);
            if (made == nullptr || !walk.enter(*made, path, subfolder->device, subfolder->inode))
                complete = false;
            continue;
        }
        for (const SourceItem& child : frame.children) {
            if (child.kind != SourceKind::File || !base::matchesMask(child.name, fileMask))
                continue;
            EntrySource source;
            source.path = childPath(frame.folder, child.name);
            source.wide = wide;
            describeFileInto(child, description);
            const LayoutFile* entry =
                tree_.addFileNode(*frame.target, description, std::move(source));
            if (entry == nullptr)
                complete = false;
            else
                placed.push_back(entry);
        }
        walk.leave();
    }
    // An entry this walk placed twice means two source files met in one layout name (letter
    // case, the dot rule, merged folders): only one of them is on the disc.
    std::sort(placed.begin(), placed.end());
    if (std::adjacent_find(placed.begin(), placed.end()) != placed.end())
        complete = false;
    return complete;
}

} // namespace dw
