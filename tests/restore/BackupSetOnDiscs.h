#pragma once
// A backup set on disc images, as the backup writes it: the backup index made by the index
// writer from plan rows, and each disc laid out by our engine (folders, whole files, the pieces
// of a split file cut from their source) under the label "Backup #" and its number.
//
// The set: a.txt, an empty folder and a split file big.bin in four pieces on discs 1, 1, 2 and
// 3 with c.txt after it on disc 1; Docs\ on disc 3 with Docs\one.txt there and Docs\two.txt
// on disc 4, and z.txt on disc 4. The planner cuts a file at a disc's end only, so it never
// puts two pieces of one file on a disc at these sizes (only its 1 GiB pieces of files beyond
// 2 GiB do): the set is planned here, row by row as the planner lays rows out.

#include "TreeFingerprint.h"

#include "tests/engine/TempFolder.h"

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace restoretest {

struct BackupSetOnDiscs {
    // Writes the set's sources, index and disc images under `temp`/`name`. lastPiece: the size
    // of big.bin's last piece (another backup of the same job differs in it). leftOff: names of
    // files and pieces on disc ("z.txt", "big.bin\big.bin.003") that their disc lacks, as a
    // damaged disc does.
    BackupSetOnDiscs(const testing_support::TempFolder& temp, const std::string& name,
                     std::int64_t lastPiece = 100'000, const std::set<std::string>& leftOff = {});

    static constexpr std::int64_t kPiece = 307'200; // pieces 1 to 3: 150 sectors each
    static constexpr int kDiscs = 4;

    std::string sources;   // the backed-up folder
    std::string indexName; // the index's name on disc 1
    std::map<int, std::string> images;
    std::uint64_t bigStamp = 0; // big.bin's modified stamp in the index
    // The files of the set (index paths with "/") and their bytes.
    std::map<std::string, std::string> files;
};

} // namespace restoretest
