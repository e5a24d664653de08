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
//
// A variant of the set is another backup of the job or a tampered disc: big.bin's last piece of
// another size, big.bin in Docs\ (which then begins on disc 1, with c.txt before it), whole files
// whose disc holds other bytes than the index describes, or files no disc holds; or a backup of
// a tree with names that a volume folding letter case or trailing dots takes for one, each the
// second of its pair under a name of its own on the disc, as the backup writes it; or a tree
// with many small files besides.

#include "TreeFingerprint.h"

#include "tests/engine/TempFolder.h"

#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace restoretest {

// What a set differs in from the backup as it was made.
struct BackupSetVariant {
    std::int64_t lastPiece = 100'000; // the size of big.bin's last piece
    bool splitInDocs = false;         // big.bin lies in Docs\ as Docs\big.bin
    // Whole files (paths with "/") whose disc holds these bytes; the index describes the file's
    // own.
    std::map<std::string, std::string> discBytes = {};
    // Whole files ("Docs/one.txt") and pieces ("big.bin.003") the index lists but their disc
    // does not hold, as on a damaged disc.
    std::set<std::string> leftOff = {};
    // BIG.BIN, a whole file on disc 1 beside big.bin, which is split over discs 1 to 3, and
    // Docs\NOTES.TXT on disc 4 after Docs\Notes.txt on disc 3, and on disc 4 the folder DOCS
    // with DOCS\three.txt and the file "empty" (a volume that folds letter case takes each pair,
    // the folders Docs and DOCS, and the folder Empty and the file empty for one name); with
    // big.bin at the top of the set only.
    bool caseTwins = false;
    // Docs\x.txt. on disc 4 after Docs\x.txt on disc 3 (FAT takes them for one name).
    bool dotTwins = false;
    // In Folds\, names that exFAT's upcase table takes for one beyond Latin-1: ạ.txt, ǆ.txt,
    // ａ.txt and the folder Ạ with Ạ\n.txt on disc 3, then Ạ.txt, Ǆ.txt, Ａ.txt and the folder
    // ạ with ạ\n.txt on disc 4; and pairs exFAT keeps apart: ı.txt and ſ.txt on disc 3, I.txt
    // and S.txt on disc 4.
    bool widerTwins = false;
    // A long name and a FAT short name it answers to: Short\longfilename.txt on disc 3 and
    // Short\LONGFI~1.TXT on disc 4; Later\LONGFI~1.TXT on disc 3 and Later\longfilename.txt on
    // disc 4.
    bool shortNameTwins = false;
    // This many small files (0 to 2 KB; up to 10,000) after c.txt, in the folders Many\00\,
    // Many\01\ ..., 100 to a folder: the first half on disc 1, a quarter on disc 3 and the rest on
    // disc 4 (where a folder goes on from one disc to the next, the next holds it again); with
    // big.bin at the top of the set only.
    int manyFiles = 0;
};

struct BackupSetOnDiscs {
    using Variant = BackupSetVariant;

    // Writes the set's sources, index and disc images under `temp`/`name`.
    BackupSetOnDiscs(const testing_support::TempFolder& temp, const std::string& name,
                     const Variant& variant = {});

    static constexpr std::int64_t kPiece = 307'200; // pieces 1 to 3: 150 sectors each
    static constexpr int kDiscs = 4;

    std::string sources;   // the backed-up folder
    std::string indexName; // the index's name on disc 1
    std::map<int, std::string> images;
    std::uint64_t bigStamp = 0; // big.bin's modified stamp in the index
    std::string big;            // big.bin's path ("big.bin" or "Docs/big.bin")
    // The files of the set (index paths with "/") and their bytes.
    std::map<std::string, std::string> files;
    // The folders of the set ("Docs/").
    std::set<std::string> folders;

    // What a restore of everything makes, as treeBelow shows it: every folder and file.
    std::map<std::string, std::string> restoredTree() const;
};

} // namespace restoretest
