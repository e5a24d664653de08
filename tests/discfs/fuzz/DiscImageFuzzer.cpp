// libFuzzer target of the disc reader, built only with -DSUITE_FUZZ=ON and clang: the input is
// a disc from its sector 16 on (the 16 sectors before are zero), read the way the programs read
// a disc, with its last session starting at DISC_SESSION_START (0 for discfs_fuzzer, a later
// session for discfs_session_fuzzer). The volume must keep the reader's promises
// (VolumePromises.h); a broken one aborts. The seeds are small images of the peer tools from
// their sector 16 on: a first session (genisoimage -J, -R, -J -R with many names, xorriso with
// Joliet, all with -no-pad or -padding 0; and names that differ only in letter case or trailing
// dots, in several scripts, under Joliet names and as ISO 9660:1999 names without them:
// xorriso -as mkisofs -J -joliet-long, and -untranslated-filenames -iso-level 4; Joliet names
// ending in ";" and digits beside the same names without them, alone, and a folder's, as the
// engine writes them: xorriso -as mkisofs -J -joliet-long, its "_" in the Joliet names and path
// tables put back to ";", the peer tools write no ";" there) and two sessions, the second
// written at sector 64:
//   genisoimage -J -no-pad -o first.iso a && genisoimage -J -no-pad -C 0,32 -M first.iso -o
//   second.iso b cp first.iso disc.iso && truncate -s 64K disc.iso && cat second.iso >> disc.iso
// and each cut from its sector 16 to the end of its directories and path tables, without the
// zeros at its end.
//   discfs_fuzzer -max_len=131072 corpus tests/discfs/fuzz/seeds/first
//   discfs_session_fuzzer -max_len=131072 corpus tests/discfs/fuzz/seeds/later

#include "tests/support/FuzzerOptions.h"

#include "tests/discfs/MemorySource.h"
#include "tests/discfs/VolumePromises.h"

#include "discfs/DirectoryRecord.h"
#include "discfs/IsoVolume.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef DISC_SESSION_START
#define DISC_SESSION_START 0
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kLeadIn = 16 * discfs::kSectorSize;
    // Every record the input would hold at any offset of its first sector.
    const std::span<const std::uint8_t> input(data, size);
    const auto first = input.first(std::min<std::size_t>(size, discfs::kSectorSize));
    for (std::size_t offset = 0; offset < first.size(); ++offset)
        (void)discfs::decodeDirectoryRecord(first, offset);

    // One disc buffer for every run: the input goes in after the zero lead-in and is followed by
    // zeros, up to at least kMinimumSectors (the seeds are cut after their last byte that is not
    // zero, the file data they point at reads as zeros).
    constexpr std::size_t kMinimumSectors = 512;
    static std::vector<std::uint8_t> disc(kMinimumSectors * discfs::kSectorSize, 0);
    static std::size_t dirty = 0; // bytes after the lead-in that the last input wrote
    const std::size_t sectors = std::max<std::size_t>(
        kMinimumSectors, (kLeadIn + size + discfs::kSectorSize - 1) / discfs::kSectorSize);
    disc.resize(sectors * discfs::kSectorSize);
    std::memcpy(disc.data() + kLeadIn, data, size);
    if (dirty > size)
        std::fill_n(disc.begin() + static_cast<std::ptrdiff_t>(kLeadIn + size), dirty - size, 0);
    dirty = size;

    auto volume = discfs::IsoVolume::open(std::make_unique<discfstest::MemorySource>(
        std::span<const std::uint8_t>(disc), DISC_SESSION_START));
    if (!volume)
        return 0;
    const std::string broken = discfstest::brokenVolumePromise(**volume);
    if (!broken.empty()) {
        std::fputs("broken promise: ", stderr);
        std::fwrite(broken.data(), 1, broken.size(), stderr); // names may hold any byte
        std::fputc('\n', stderr);
        std::abort();
    }
    return 0;
}
