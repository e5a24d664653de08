#pragma once
// A file the restore reads: a native file, or a file on the disc in a drive read through the
// disc access it is given, so discs are read without being mounted. Either is opened once and
// read through what was opened.

#include "base/UniqueFd.h"
#include "core/discs/DiscAccess.h"
#include "core/discs/SourcePlace.h"

#include <QString>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <span>

namespace restore {

class SourceFile {
public:
    // The file at `place`, a disc's read through `discs`; nothing, with the errno in `error`,
    // when it is missing (ENOENT for a disc), a folder (EISDIR) or cannot be opened.
    static std::optional<SourceFile> open(const core::SourcePlace& place, core::DiscAccess& discs,
                                          int& error);

    std::int64_t size() const { return size_; }
    // The last-modified time; nothing when a disc records none.
    const std::optional<timespec>& modified() const { return modified_; }
    // The open native file; -1 for a file on a disc.
    int nativeDescriptor() const { return fd_.get(); }

    // Reads up to out.size() bytes from `offset` on: the count, smaller only at the file's
    // end; -1 with the errno in `error` when the read fails.
    std::int64_t read(std::int64_t offset, std::span<char> out, int& error) const;

private:
    SourceFile() = default;

    base::UniqueFd fd_;                    // a native file
    std::unique_ptr<core::DiscFile> disc_; // or a file on a disc, opened once
    std::int64_t size_ = 0;
    std::optional<timespec> modified_;
};

} // namespace restore
