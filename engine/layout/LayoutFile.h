#pragma once
// One entry of the layout tree: a file, a range of one, data already on the disc, or the entry
// that names a directory inside its parent.

#include <cstdint>
#include <list>
#include <string>

namespace dw {

struct LayoutDir;

// Attribute bits as the image writers test them (Windows values).
inline constexpr std::uint32_t kAttributeHidden = 0x02;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;

struct LayoutFile {
    // The ISO 9660 identifier (UTF-8, letters not yet upper-cased: writers change a-z to A-Z):
    // the short name, or the long name in long-name mode; with the dot rule for files.
    std::string isoName;
    // The Joliet identifier and the lookup key; with the dot rule for files.
    std::u16string longName;

    // What open() takes: the caller's bytes from a narrow export, the UTF-8 form of a wide one.
    // Empty for directories and imported entries.
    std::string sourcePath;
    bool wideSource = false; // inserted through a W export
    bool partial = false;    // the entry carries a range of its source
    std::int32_t startBlock = 0;
    std::uint64_t size = 0; // bytes of the entry's data (below 4 GiB)

    // Last-write time of the source (or creation time of a made directory), seconds since the
    // epoch in UTC; localCalendarTime() gives the local time with its own UTC offset.
    std::int64_t modifiedUtc = 0;
    std::uint32_t attributes = 0;

    // Data already on the disc (session import): written at importedExtent, never read again.
    bool imported = false;
    std::uint32_t importedExtent = 0;

    // Set by the image plan: first sector of the data, counted from the start of the data area.
    std::uint32_t extent = 0;
    // Set by the reader when the source could not be opened and its sectors were zero-filled.
    bool skipped = false;

    // Links and identity, maintained by LayoutTree only.
    LayoutDir* parent = nullptr;
    LayoutDir* directory = nullptr; // the directory this entry names; null for files
    LayoutFile* previous = nullptr; // siblings in insertion order
    LayoutFile* next = nullptr;
    std::uint32_t serial = 0; // creation order; also the opaque handle of the exports
    std::list<LayoutFile>::iterator position;

    bool isDirectory() const { return directory != nullptr; }
};

} // namespace dw
