#pragma once
// The layout tree: the directories and file entries of the next image, the entry list and the
// directory list in creation order, and the rules that insert, find, replace and delete them.

#include "engine/layout/EntrySource.h"
#include "engine/layout/FileDescription.h"
#include "engine/layout/LayoutDir.h"
#include "engine/layout/LayoutFile.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class LayoutTree {
public:
    // Table sizes: path-table parent numbers are 16-bit, and the image plan sizes its tables once.
    static constexpr std::size_t kMaxEntries = 200'000;
    static constexpr std::size_t kMaxDirectories = 65'000;
    // Directory records hold 32-bit data lengths.
    static constexpr std::uint64_t kMaxEntrySize = 0xFFFF'FFFFull;

    LayoutTree();
    LayoutTree(const LayoutTree&) = delete;
    LayoutTree& operator=(const LayoutTree&) = delete;

    // Frees every entry and directory, makes a new root, takes the time-zone offset anew and
    // clears the prepared mark. The replace rule and long-name mode stay.
    void clear();

    LayoutDir& root() { return *root_; }

    // The directory named by a "\"-separated layout path ("" or "\" is the root); null when a
    // component is missing or names a file.
    LayoutDir* findLayoutDir(std::u16string_view layoutPath);

    // The entry of `dir` whose long name equals `name` (a-z case-insensitive), or null.
    LayoutFile* findChild(const LayoutDir& dir, std::u16string_view name) const;

    // Creates, or finds, directory `name` under the directory `parentPath` names, dated now.
    LayoutDir* createDir(std::u16string_view parentPath, std::u16string_view name);
    LayoutDir* createDir(LayoutDir& parent, std::u16string_view name, std::int64_t modifiedUtc);

    // Creates every missing directory of `components` below `start`; no components: the root.
    LayoutDir* makeLayoutPath(LayoutDir& start, const std::vector<std::u16string>& components);

    // The one path that adds or updates an entry; null when the entry is refused (see the .cpp).
    LayoutFile* addFileNode(LayoutDir& dir, const FileDescription& description, EntrySource source);

    // Removes the file entry whose long name equals `name` exactly (letter case and the dot of
    // the dot rule included).
    bool deleteLayoutFile(std::u16string_view layoutDir, std::u16string_view name);

    // Removes a directory with everything below it; the root cannot be removed.
    bool deleteLayoutDir(std::u16string_view layoutPath);

    std::size_t fileCount() const { return files_.size(); }
    std::size_t dirCount() const { return dirs_.size(); }
    std::list<LayoutFile>& files() { return files_; }
    const std::list<LayoutFile>& files() const { return files_; }
    std::list<LayoutDir>& dirs() { return dirs_; }
    const std::list<LayoutDir>& dirs() const { return dirs_; }

    bool replaceFile() const { return replaceFile_; }
    void setReplaceFile(bool on) { replaceFile_ = on; }
    bool longNameMode() const { return longNameMode_; }
    void switchLongNameModeOn() { longNameMode_ = true; }
    std::int8_t timeZoneOffset() const { return timeZoneOffset_; }

    // Set by the image plan; every change of the layout clears it.
    bool prepared() const { return prepared_; }
    void markPrepared() { prepared_ = true; }

private:
    LayoutFile& newEntry();
    LayoutDir& newDirectory(LayoutDir& parent, LayoutFile& entry, std::u16string_view name,
                            std::u16string_view shortName);
    void appendChild(LayoutDir& dir, LayoutFile& entry);
    void unlinkChild(LayoutFile& entry);
    void removeSubtree(LayoutDir& top);
    std::uint32_t nextSerial();

    std::list<LayoutFile> files_;
    std::list<LayoutDir> dirs_;
    LayoutDir* root_ = nullptr;
    bool replaceFile_ = false;
    bool longNameMode_ = false;
    bool prepared_ = false;
    std::int8_t timeZoneOffset_ = 0;
    std::uint32_t serial_ = 0;
};

} // namespace dw
