/*
 * Reads each written file back and compares it with its source. run walks the first entryCount
 * entries of the layout's file list in order, reports each result to the file callback, counts
 * identical files and logs the unreadable or differing ones. verify leaves directories, imported,
 * empty and skipped entries uncompared. It reads source and image in 64 KiB pieces, and sameBlocks
 * compares those block by block.
 */
#include "engine/burn/Verifier.h"

#include "engine/burn/WrittenImage.h"
#include "engine/image/SourceFiles.h"
#include "engine/layout/LayoutTree.h"

#include "base/Utf.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace dw {

namespace {

constexpr std::size_t kPiece = 65'536;
constexpr std::size_t kBlock = 2048;

// "\" and the names from the root down, joined by "\"; a directory ends in "\".
std::string discPath(const LayoutFile& entry) {
    // Builds the path upward from the entry and stops below the root, so a file b.txt in folder a
    // gives \a\b.txt, and the folder a itself gives \a\.
    std::u16string path = entry.longName;
    for (const LayoutDir* dir = entry.parent; dir != nullptr && !dir->isRoot(); dir = dir->parent)
        path = dir->longName + u"\\" + path;
    path = u"\\" + path;
    if (entry.isDirectory())
        path += u"\\";
    return base::utf16ToUtf8(path);
}

} // namespace

void Verifier::run() {
    const VerificationEvents& events = run_.events;
    if (events.start != nullptr)
        events.start(static_cast<std::int32_t>(run_.entryCount), events.userData);

    // Stays None when no entry is walked; otherwise the end callback gets the result of the last
    // entry walked.
    VerifyResult last = VerifyResult::None;
    if (run_.openImageFirst && !image_.open()) {
        last = VerifyResult::CannotOpenImage;
    } else {
        std::int32_t number = 0;
        auto entry = tree_.files().begin();
        // Stops after entryCount entries or at the end of the list, whichever comes first.
        for (std::size_t i = 0; i < run_.entryCount && entry != tree_.files().end(); ++i, ++entry) {
            ++number;
            std::uint32_t bytesCompared = 0;
            last = verify(*entry, bytesCompared);
            if (last == VerifyResult::Identical)
                ++filesOk_;
            if (last == VerifyResult::TargetUnreadable || last == VerifyResult::Different)
                logLine(last, *entry);
            // The size goes out as its low 32 bits, so a 5 GiB file reports 1 GiB.
            if (events.file != nullptr)
                events.file(static_cast<std::int32_t>(bytesCompared),
                            static_cast<std::int32_t>(entry->size & 0xFFFFFFFFu),
                            static_cast<std::int32_t>(last), number, events.userData);
        }
        image_.close();
    }
    if (events.end != nullptr)
        events.end(static_cast<std::int32_t>(last), filesChecked_, filesOk_, events.userData);
}

VerifyResult Verifier::verify(const LayoutFile& entry, std::uint32_t& bytesCompared) {
    if (run_.showSourcePath)
        run_.showSourcePath(entry.sourcePath);
    if (entry.isDirectory())
        return VerifyResult::Directory;
    if (entry.imported)
        return VerifyResult::Imported;
    if (entry.size == 0)
        return VerifyResult::Empty;
    if (entry.skipped)
        return VerifyResult::Skipped;

    // Only entries that reach here count as checked in the end callback.
    ++filesChecked_;
    int systemError = 0;
    std::unique_ptr<SourceFile> source = files_.open(entry.sourcePath, systemError);
    if (!source)
        return VerifyResult::SourceUnreadable;
    // A partial entry starts in its source at startBlock blocks, so startBlock 10 reads from byte
    // 20480. The image side always starts at dataStart plus the entry's extent.
    std::uint64_t offset = entry.partial ? std::uint64_t(entry.startBlock) * kBlock : 0;
    std::uint32_t sector = run_.dataStart + entry.extent;
    std::vector<std::uint8_t> fromSource(kPiece);
    std::vector<std::uint8_t> fromImage(kPiece);
    for (std::uint64_t remaining = entry.size; remaining > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, remaining));
        if (source->read(fromSource.data(), n, offset).bytes < n)
            return VerifyResult::SourceUnreadable;
        // A piece covers whole sectors on the image even when it ends mid-sector: 5000 bytes need
        // 3 sectors, and the next piece starts 3 sectors on.
        const auto sectors = static_cast<std::uint32_t>((n + kBlock - 1) / kBlock);
        if (!image_.read(sector, sectors, n, fromImage.data()))
            return VerifyResult::TargetUnreadable;
        if (!sameBlocks(fromSource.data(), fromImage.data(), n, bytesCompared))
            return VerifyResult::Different;
        sector += sectors;
        offset += n;
        remaining -= n;
    }
    return VerifyResult::Identical;
}

bool Verifier::sameBlocks(const std::uint8_t* source, const std::uint8_t* target, std::size_t bytes,
                          std::uint32_t& bytesCompared) const {
    for (std::size_t at = 0; at < bytes; at += kBlock) {
        const std::size_t length = std::min(kBlock, bytes - at);
        // Mode 2 compares only the final byte of each block, which for a 5000-byte piece are bytes
        // 2047, 4095 and 4999; any other mode compares every byte.
        const bool same = run_.mode == 2 ? source[at + length - 1] == target[at + length - 1]
                                         : std::memcmp(source + at, target + at, length) == 0;
        if (!same)
            return false;
        // Only matching blocks are counted, so a difference in a piece's second block adds just
        // 2048 from that piece.
        bytesCompared += static_cast<std::uint32_t>(length);
    }
    return true;
}

// Opened and closed around the line, so the log is complete whenever the run ends.
void Verifier::logLine(VerifyResult result, const LayoutFile& entry) const {
    const std::string& path = run_.events.logPath;
    if (path.empty())
        return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return;
    // One tab-separated line holds the result number (7 or 9, the only ones run logs), the source
    // path and the path on the disc.
    const std::string line = std::to_string(static_cast<int>(result)) + "\t" + entry.sourcePath +
                             "\t" + discPath(entry) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace dw
