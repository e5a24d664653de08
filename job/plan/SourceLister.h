#pragma once
// The file lister the planner collects its sources through: pre-order listing of a folder
// with the job's filters, plus the probe of a job item's own path.

#include "base/FileStamp.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace job {

// Attribute bits of the excluded-attribute mask, as the filters name them.
inline constexpr std::uint32_t kAttrReadOnly = 1;
inline constexpr std::uint32_t kAttrHidden = 2;
inline constexpr std::uint32_t kAttrSystem = 4;
inline constexpr std::uint32_t kAttrVolume = 8;
inline constexpr std::uint32_t kAttrDirectory = 16;
inline constexpr std::uint32_t kAttrArchive = 32;
inline constexpr std::uint32_t kAttrDevice = 64;
inline constexpr std::uint32_t kAttrCompressed = 2048;

struct ListRequest {
    std::string baseFolder; // native path
    bool includeSubfolders = false;
    // Files must match one of these masks (empty: every file). Folders are never matched.
    std::vector<std::string> includeMasks;
    // When set, only the entry with exactly this name is listed (no mask matching).
    std::optional<std::string> exactName;
    std::vector<std::string> excludeMasks;  // files matching one are excluded
    std::optional<std::time_t> minModified; // files older than this are excluded
    std::uint32_t excludedAttributes = 0;   // entries with one of these bits are excluded
};

struct ListedEntry {
    std::string_view name;       // relative to the base, "\" separators, folders end in "\"
    std::string_view sourcePath; // native full path
    std::int64_t size = 0;       // 0 for folders
    std::time_t modified = 0;
    bool folder = false;
    bool excluded = false;        // rejected by the request's filters
    bool unrepresentable = false; // the entry's own name cannot stand in the index
    base::FileStamp stamp;        // of the file the entry names (through a link), when listed
};

enum class ListControl { Continue, Abort };

class ListSink {
public:
    virtual ~ListSink() = default;
    virtual ListControl onEntry(const ListedEntry& entry) = 0;
    // A folder below the base that could not be read; the listing goes on without it.
    virtual void onUnreadableFolder(std::string_view sourcePath, int error) = 0;
};

// What the planner learns of a job item's own path.
struct SourceInfo {
    bool folder = false;
    std::int64_t size = 0; // 0 for folders and for files of no length
    std::time_t modified = 0;
};

class SourceLister {
public:
    virtual ~SourceLister() = default;
    // The path's kind, size and time; nothing when it cannot be read.
    virtual std::optional<SourceInfo> probe(const std::string& path) = 0;
    // Lists below request.baseFolder, reporting every folder before its contents. Returns
    // false when the base folder itself could not be read.
    virtual bool list(const ListRequest& request, ListSink& sink) = 0;
};

} // namespace job
