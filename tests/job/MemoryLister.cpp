/*
 * Holds scripted folders in a map keyed by path, each with its time and its entries in listing
 * order. addFile also records the file by its slash path so probe can find it. probe answers for
 * folders first, then files. list walks one folder's entries in stored order: it skips nested
 * entries when subfolders are off, skips other names under an exact-name request, builds a slash
 * source path, flags entries excluded by masks or date, and stops when the sink aborts.
 */
#include "MemoryLister.h"

#include "base/MaskMatcher.h"
#include "job/plan/DiscPath.h"

#include <algorithm>

namespace jobtest {

// Assigning replaces the whole folder, including entries that addFile put there earlier. Files
// registered for probe stay registered.
void MemoryLister::addFolder(const std::string& path, std::time_t modified,
                             std::vector<MemoryEntry> entries) {
    folders_[path] = Folder{modified, std::move(entries)};
}

void MemoryLister::addFile(const std::string& folder, const std::string& name, std::int64_t size,
                           std::time_t modified) {
    // If the folder is not known yet, it is created with modified time 0.
    Folder& f = folders_[folder];
    f.entries.push_back({name, size, modified});
    files_[folder + "/" + name] = job::SourceInfo{false, size, modified};
}

// Folders are checked first, so a path known both ways reports as a folder with size 0.
std::optional<job::SourceInfo> MemoryLister::probe(const std::string& path) {
    if (const auto f = folders_.find(path); f != folders_.end())
        return job::SourceInfo{true, 0, f->second.modified};
    if (const auto f = files_.find(path); f != files_.end())
        return f->second;
    return std::nullopt;
}

// False is returned only for an unknown base folder. A listing the sink aborts still returns true.
bool MemoryLister::list(const job::ListRequest& request, job::ListSink& sink) {
    const auto found = folders_.find(request.baseFolder);
    if (found == folders_.end())
        return false;
    const auto matches = [](const std::vector<std::string>& masks, std::string_view leaf) {
        return std::any_of(masks.begin(), masks.end(), [leaf](const std::string& mask) {
            return base::matchesMask(leaf, mask);
        });
    };
    for (const MemoryEntry& e : found->second.entries) {
        const bool folder = e.name.ends_with('\\');
        const std::string_view inner = job::discpath::withoutTrailingSeparator(e.name);
        // Without subfolders, only names with no inner separator pass. For example "sub\" passes,
        // but "sub\a.txt" is skipped.
        if (!request.includeSubfolders && inner.find('\\') != std::string_view::npos)
            continue;
        const std::string_view leaf = job::discpath::leaf(e.name);
        if (request.exactName && leaf != *request.exactName)
            continue;
        // For base "/in/D" and name "sub\a.txt", the path is "/in/D/sub/a.txt". For the folder
        // "sub\" it is "/in/D/sub".
        std::string path = request.baseFolder;
        path += '/';
        for (const char c : inner)
            path += c == '\\' ? '/' : c;
        job::ListedEntry entry;
        entry.name = e.name;
        entry.sourcePath = path;
        entry.size = folder ? 0 : e.size;
        entry.modified = e.modified;
        entry.folder = folder;
        // Include masks apply only to files, only when some are given and no exact name was asked
        // for. Excluded entries are still reported, just flagged.
        if (!folder && !request.exactName && !request.includeMasks.empty() &&
            !matches(request.includeMasks, leaf))
            entry.excluded = true;
        if (!folder && matches(request.excludeMasks, leaf))
            entry.excluded = true;
        // Only files strictly older than the minimum are excluded. Folders are never excluded by
        // date or mask.
        if (!folder && request.minModified && e.modified < *request.minModified)
            entry.excluded = true;
        if (sink.onEntry(entry) == job::ListControl::Abort)
            break;
    }
    return true;
}

} // namespace jobtest
