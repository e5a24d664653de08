/*
 * Builds a backup set for restore tests: source files on disk, the compressed index that describes
 * them, and one ISO image for each of kDiscs discs holding what that disc carries. The constructor
 * first writes the source files (twins, many small files and the split file's size chosen by
 * Variant), then lists plan rows in the order a planner leaves them, writes the index from those
 * rows, and finally feeds each disc's rows to a fresh image engine and produces its image.
 * Variant::discBytes puts other bytes on a disc than the index describes, and leftOff keeps files
 * or pieces off the discs. restoredTree gives the folders and files a full restore should leave.
 */
#include "BackupSetOnDiscs.h"

#include "tests/engine/ProducedImage.h"

#include "job/plan/BackupIndexWriter.h"
#include "job/plan/IndexNames.h"
#include "job/plan/PlanRow.h"
#include "job/plan/Timestamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace restoretest {

namespace {

using job::PlanRow;
using job::PlanRowType;

// Same seed, same bytes: each char is the low byte of one mt19937 draw, so different seeds give
// each file distinct contents, and size 0 gives an empty string.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

constexpr std::time_t kBackupTime = 1'257'799'200; // 2009-11-09 20:40 UTC
// Thirty days before the backup: source files and file rows carry this time, while folder rows and
// the index header carry kBackupTime.
constexpr std::time_t kSourceTime = kBackupTime - 30 * 86'400;

// fromStdString reads the text as UTF-8, so names such as "Folds/ạ.txt" reach the engine as the
// right UTF-16 characters.
std::u16string u16(const std::string& text) {
    return QString::fromStdString(text).toStdU16String();
}

// The disc's layout path of an index path's folder part ("Docs\two.txt" gives "\Docs").
std::string layoutFolderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of('\\');
    if (slash == std::string::npos)
        return "\\";
    // Appended, not "\\" + text: GCC 12 sees a false overlap in the latter (-Wrestrict).
    return std::string("\\").append(name, 0, slash);
}

// "Docs\two.txt" gives "two.txt"; a name without a backslash is returned whole.
std::string leafOf(const std::string& name) {
    const std::size_t slash = name.find_last_of('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

BackupSetOnDiscs::BackupSetOnDiscs(const testing_support::TempFolder& temp, const std::string& name,
                                   const Variant& variant) {
    // The three working folders sit under temp/name, so two sets with different names do not
    // collide.
    sources = temp / (name + "/sources");
    const std::string work = temp / (name + "/index");
    const std::string tampered = temp / (name + "/tampered");
    std::filesystem::create_directories(sources + "/Empty");
    std::filesystem::create_directories(sources + "/Docs");
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(tampered);
    const std::int64_t lastPiece = variant.lastPiece;
    // Four pieces: three of kPiece bytes and a last one of lastPiece bytes, placed on discs 1, 1,
    // 2 and 3 by addSplitFile.
    const std::int64_t bigSize = 3 * kPiece + lastPiece;
    // The file map uses '/' paths, while the index name uses '\'.
    big = variant.splitInDocs ? "Docs/big.bin" : "big.bin";
    const std::string bigIndexName = variant.splitInDocs ? "Docs\\big.bin" : "big.bin";
    // Keyed by path relative to sources; seeds 1 to 6 give each file its own contents.
    files = {{"a.txt", randomBytes(3'000, 1)},
             {big, randomBytes(static_cast<std::size_t>(bigSize), 2)},
             {"c.txt", randomBytes(300'000, 3)},
             {"Docs/one.txt", randomBytes(10'000, 4)},
             {"Docs/two.txt", randomBytes(270'000, 5)},
             {"z.txt", randomBytes(20, 6)}};
    // Names that differ from another only in letter case: BIG.BIN against big.bin, Notes against
    // NOTES, DOCS against Docs, and the file "empty" against the folder "Empty".
    if (variant.caseTwins) {
        files["BIG.BIN"] = randomBytes(5'000, 7);
        files["Docs/Notes.txt"] = randomBytes(4'000, 8);
        files["Docs/NOTES.TXT"] = randomBytes(6'000, 9);
        std::filesystem::create_directories(sources + "/DOCS");
        files["DOCS/three.txt"] = randomBytes(3'300, 12);
        files["empty"] = randomBytes(50, 13);
    }
    // Names that differ only by a trailing dot.
    if (variant.dotTwins) {
        files["Docs/x.txt"] = randomBytes(700, 10);
        files["Docs/x.txt."] = randomBytes(900, 11);
    }
    // Each pair: the name restored first, and the one that comes second.
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs whose names differ only in non-ASCII letter forms, such as fullwidth a against A or
    // dotless i against I; the last pair is two folders, each holding n.txt.
    const Pairs widerPairs =
        variant.widerTwins
            ? Pairs{{"Folds/ạ.txt", "Folds/Ạ.txt"},   {"Folds/ǆ.txt", "Folds/Ǆ.txt"},
                    {"Folds/ａ.txt", "Folds/Ａ.txt"}, {"Folds/ı.txt", "Folds/I.txt"},
                    {"Folds/ſ.txt", "Folds/S.txt"},   {"Folds/Ạ/n.txt", "Folds/ạ/n.txt"}}
            : Pairs{};
    // A long name and a short-form name in both orders: under Short/ the long name comes first,
    // under Later/ the short one does.
    const Pairs shortPairs = variant.shortNameTwins
                                 ? Pairs{{"Short/longfilename.txt", "Short/LONGFI~1.TXT"},
                                         {"Later/LONGFI~1.TXT", "Later/longfilename.txt"}}
                                 : Pairs{};
    // Each twin gets 1000 plus its seed in bytes and its own seed: the first path gets 1040 bytes
    // from seed 40, its twin 1041 bytes from seed 41.
    unsigned pairSeed = 40;
    for (const Pairs* pairs : {&widerPairs, &shortPairs}) {
        for (const auto& [first, second] : *pairs) {
            for (const std::string& path : {first, second}) {
                files[path] = randomBytes(1'000 + pairSeed, pairSeed);
                ++pairSeed;
                std::filesystem::create_directories(
                    std::filesystem::path(sources + "/" + path).parent_path());
            }
        }
    }
    // The small files: "Many/07/0712.txt" and the disc that holds it.
    std::vector<std::pair<std::string, int>> many;
    // k/100 picks the subfolder, so k = 712 gives "Many/07/0712.txt". With manyFiles = 200, files
    // 0 to 99 go on disc 1, 100 to 149 on disc 3 and the rest on disc 4. The fixed widths hold
    // while manyFiles is at most 10000.
    for (int k = 0; k < variant.manyFiles; ++k) {
        char path[32];
        std::snprintf(path, sizeof path, "Many/%02d/%04d.txt", k / 100, k);
        const int disc = k < variant.manyFiles / 2 ? 1 : k < variant.manyFiles * 3 / 4 ? 3 : 4;
        many.emplace_back(path, disc);
        // Sizes run from 0 to 2048 bytes: k = 0 gives an empty file and k = 1 gives 7919 % 2049 =
        // 1772.
        files[path] = randomBytes(static_cast<std::size_t>(k * 7'919 % 2'049),
                                  static_cast<unsigned>(100 + k));
        // The first seven characters are "Many/NN", the file's folder.
        std::filesystem::create_directories(sources + "/" + std::string(path, 7));
    }
    // Expected folders, each ending in '/'; "Many/07/" is the first eight characters of a
    // many-file path.
    folders = {"Empty/", "Docs/"};
    if (variant.caseTwins)
        folders.insert("DOCS/");
    if (variant.widerTwins)
        folders.insert({"Folds/", "Folds/Ạ/", "Folds/ạ/"});
    for (const auto& [first, second] : shortPairs)
        folders.insert(first.substr(0, first.find('/') + 1));
    if (!many.empty())
        folders.insert("Many/");
    for (const auto& entry : many)
        folders.insert(entry.first.substr(0, 8));
    // Written after all paths are known, with every mtime set to kSourceTime, so the files compare
    // equal to the index's times.
    for (const auto& [path, bytes] : files) {
        std::ofstream(sources + "/" + path, std::ios::binary) << bytes;
        // Whole seconds: the disc keeps no more.
        std::filesystem::last_write_time(
            sources + "/" + path,
            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(kSourceTime)));
    }

    // The plan rows as the planner leaves them (the index row of disc 1 aside).
    std::vector<PlanRow> rows;
    // Adds a row and returns a reference into `rows`. The reference is valid only until the next
    // add, because emplace_back may reallocate. The flag is TopLevel when the name, less a
    // trailing '\', has no '\': "Docs\" is TopLevel and "Docs\one.txt" is Nested. An empty path
    // means a folder row, with no source and the backup time.
    const auto add = [&](PlanRowType type, const std::string& indexName, const std::string& path,
                         std::int64_t size, int disc) -> PlanRow& {
        PlanRow& row = rows.emplace_back();
        row.type = type;
        row.name = indexName;
        const std::string inner =
            indexName.substr(0, indexName.size() - (indexName.ends_with('\\') ? 1 : 0));
        row.flag =
            inner.find('\\') == std::string::npos ? job::RowFlag::TopLevel : job::RowFlag::Nested;
        row.sourcePath = path.empty() ? std::string() : sources + "/" + path;
        row.size = size;
        row.modified = job::timestamp::compact(path.empty() ? kBackupTime : kSourceTime);
        row.disc = disc;
        return row;
    };
    const auto sizeOf = [&](const std::string& path) {
        return static_cast<std::int64_t>(files.at(path).size());
    };
    // The split source row "big.bin\" is followed by its four pieces, all named "big.bin\big.bin".
    // Piece k covers bytes (k-1)*kPiece+1 to startPos+size-1, so piece 2 spans kPiece+1 to
    // 2*kPiece. bigStamp is read before the loop, while `split` is still valid.
    const auto addSplitFile = [&] {
        PlanRow& split = add(PlanRowType::SplitSource, bigIndexName + "\\", big, bigSize, 1);
        split.startPos = 1;
        split.endPos = 3;
        split.splitNo = 4;
        bigStamp = split.modified;
        const int pieceDiscs[] = {1, 1, 2, 3};
        for (int k = 1; k <= 4; ++k) {
            PlanRow& piece = add(PlanRowType::Piece, bigIndexName + "\\big.bin", big,
                                 k < 4 ? kPiece : lastPiece, pieceDiscs[k - 1]);
            piece.flag = job::RowFlag::Nested;
            piece.splitNo = k;
            piece.startPos = (k - 1) * kPiece + 1;
            piece.endPos = piece.startPos + piece.size - 1;
        }
    };
    // The second name of a pair keeps its own name on the disc, the index its real one.
    const auto addTwin = [&](const std::string& onDisc, const std::string& path, int disc) {
        std::string indexName = path;
        std::replace(indexName.begin(), indexName.end(), '/', '\\');
        const bool folder = path.ends_with('/');
        add(folder ? PlanRowType::Folder : PlanRowType::File, onDisc, folder ? "" : path,
            folder ? 0 : sizeOf(path), disc)
            .originName = indexName;
    };
    add(PlanRowType::File, "a.txt", "a.txt", sizeOf("a.txt"), 1);
    add(PlanRowType::Folder, "Empty\\", "", 0, 1);
    // With the split file in Docs, c.txt and the Docs folder come before it on disc 1; otherwise
    // the split file sits at the top and Docs starts on disc 3.
    if (variant.splitInDocs) {
        add(PlanRowType::File, "c.txt", "c.txt", sizeOf("c.txt"), 1);
        add(PlanRowType::Folder, "Docs\\", "", 0, 1);
        addSplitFile();
    } else {
        addSplitFile();
        // Below the split file's rows, on disc 1 after its first pieces: restored before the
        // split file is whole.
        if (variant.caseTwins)
            addTwin("BIG~2.BIN", "BIG.BIN", 1);
        add(PlanRowType::File, "c.txt", "c.txt", sizeOf("c.txt"), 1);
        std::string folderMade;
        // "Many\" is added once, on the first file's disc. A subfolder row is added whenever the
        // eight-character prefix changes, on that file's disc; the empty folderMade never matches,
        // so the first file always gets its subfolder row.
        for (const auto& [path, disc] : many) {
            if (folderMade.empty())
                add(PlanRowType::Folder, "Many\\", "", 0, disc);
            std::string indexName = path;
            std::replace(indexName.begin(), indexName.end(), '/', '\\');
            if (indexName.compare(0, 8, folderMade) != 0) {
                folderMade = indexName.substr(0, 8);
                add(PlanRowType::Folder, folderMade, "", 0, disc);
            }
            add(PlanRowType::File, indexName, path, sizeOf(path), disc);
        }
        add(PlanRowType::Folder, "Docs\\", "", 0, 3);
    }
    add(PlanRowType::File, "Docs\\one.txt", "Docs/one.txt", sizeOf("Docs/one.txt"), 3);
    if (variant.caseTwins)
        add(PlanRowType::File, "Docs\\Notes.txt", "Docs/Notes.txt", sizeOf("Docs/Notes.txt"), 3);
    if (variant.dotTwins)
        add(PlanRowType::File, "Docs\\x.txt", "Docs/x.txt", sizeOf("Docs/x.txt"), 3);
    add(PlanRowType::File, "Docs\\two.txt", "Docs/two.txt", sizeOf("Docs/two.txt"), 4);
    if (variant.caseTwins)
        addTwin("Docs\\NOTES~2.TXT", "Docs/NOTES.TXT", 4);
    if (variant.dotTwins)
        addTwin("Docs\\x.txt~2.", "Docs/x.txt.", 4);
    // The pairs on disc 4, the second of each pair of Folds under a name of its own on the
    // disc.
    if (variant.widerTwins) {
        add(PlanRowType::Folder, "Folds\\", "", 0, 4);
        const auto indexNameOf = [](std::string path) {
            std::replace(path.begin(), path.end(), '/', '\\');
            return path;
        };
        // Five file pairs, with the first names under their own names and the second names as
        // TWIN0.TXT to TWIN4.TXT; then the folder Ạ, whose twin folder ạ is named FOLD~2 on the
        // disc, each holding n.txt.
        const std::size_t filePairs = widerPairs.size() - 1; // the last: the folders' files
        for (std::size_t k = 0; k < filePairs; ++k)
            add(PlanRowType::File, indexNameOf(widerPairs[k].first), widerPairs[k].first,
                sizeOf(widerPairs[k].first), 4);
        for (std::size_t k = 0; k < filePairs; ++k)
            addTwin("Folds\\TWIN" + std::to_string(k) + ".TXT", widerPairs[k].second, 4);
        add(PlanRowType::Folder, "Folds\\Ạ\\", "", 0, 4);
        add(PlanRowType::File, indexNameOf(widerPairs.back().first), widerPairs.back().first,
            sizeOf(widerPairs.back().first), 4);
        addTwin("Folds\\FOLD~2\\", "Folds/ạ/", 4);
        addTwin("Folds\\FOLD~2\\n.txt", widerPairs.back().second, 4);
    }
    for (const auto& [first, second] : shortPairs) {
        const std::string folder = first.substr(0, first.find('/'));
        add(PlanRowType::Folder, folder + "\\", "", 0, 4);
        for (const std::string& path : {first, second})
            add(PlanRowType::File, folder + "\\" + path.substr(folder.size() + 1), path,
                sizeOf(path), 4);
    }
    if (variant.caseTwins) {
        addTwin("DOCS~2\\", "DOCS/", 4);
        addTwin("DOCS~2\\three.txt", "DOCS/three.txt", 4);
        addTwin("empty~2", "empty", 4);
    }
    add(PlanRowType::File, "z.txt", "z.txt", sizeOf("z.txt"), 4);

    // The header takes the count and total bytes of every entry in `files`, the backup time and
    // the number of rows.
    std::int64_t total = 0;
    for (const auto& [path, bytes] : files)
        total += static_cast<std::int64_t>(bytes.size());
    const job::IndexHeaderRow header{"Weekly",
                                     static_cast<std::int32_t>(files.size()),
                                     total,
                                     job::timestamp::compact(kBackupTime),
                                     1,
                                     4,
                                     static_cast<std::int32_t>(rows.size()),
                                     kDiscs};
    const auto names = job::IndexNames::make("Weekly", kBackupTime, false, work);
    // The rows, the header and the names go to the writer; the test expects the index to be
    // written whole and compressed, and prints the writer's failure otherwise.
    const job::IndexWriteResult written =
        job::BackupIndexWriter().write({names, rows, &header, "QX5RTM"});
    EXPECT_TRUE(written.complete && written.compressed) << written.failure;
    indexName = names.indexName;

    // What the discs hold of the files the index describes.
    std::map<std::string, std::string> discSources;
    // Each replaced file is named by its order in the tampered folder: the assignment's right side
    // is evaluated before the new key is inserted, so the first is "0". discSourceOf swaps only
    // whole-file rows, because pieces take row.sourcePath directly.
    for (const auto& [path, bytes] : variant.discBytes) {
        discSources[path] = tampered + "/" + std::to_string(discSources.size());
        std::ofstream(discSources[path], std::ios::binary) << bytes;
    }
    const auto discSourceOf = [&](const PlanRow& row) {
        const std::string path = row.sourcePath.str().substr(sources.size() + 1);
        const auto tamperedSource = discSources.find(path);
        return tamperedSource == discSources.end() ? row.sourcePath : tamperedSource->second;
    };

    // A fresh engine for each disc, labelled "Backup #1" and up; discFolders starts with the root,
    // so each folder is created once per disc.
    for (int disc = 1; disc <= kDiscs; ++disc) {
        dw::ImageEngine engine;
        engine.setUdfBridge(false);
        engine.volumeId().set(std::string("Backup #").append(std::to_string(disc)));
        std::set<std::string> discFolders{"\\"};
        // Folders of the disc, parents of its files repeated where they began on another.
        const auto folder = [&](const std::string& layoutPath) {
            std::string made;
            std::stringstream parts(layoutPath.substr(1));
            for (std::string part; std::getline(parts, part, '\\');) {
                const std::string parent = made.empty() ? std::string("\\") : made;
                made += "\\" + part;
                if (discFolders.insert(made).second) {
                    EXPECT_NE(engine.createDir(u16(parent), u16(part)), 0) << made;
                }
            }
        };
        // Only disc 1 carries the index, at the root under its index name.
        if (disc == 1) {
            EXPECT_NE(engine.insertFileWithName(u"\\", {names.indexTextPath, false}, u16(indexName),
                                                u"", {}),
                      0);
        }
        for (const PlanRow& row : rows) {
            if (row.disc != disc)
                continue;
            switch (row.type) {
            // These names end in '\', which is dropped: "Docs\" makes "\Docs", and the split
            // source "big.bin\" makes the folder that holds the pieces.
            case PlanRowType::Folder:
            case PlanRowType::SplitSource:
                folder(std::string("\\").append(row.name, 0, row.name.size() - 1));
                break;
            // The folder is made even for a file left off, so the disc still holds its folder.
            // leftOff keys are paths relative to sources, such as "c.txt".
            case PlanRowType::File:
                folder(layoutFolderOf(row.name));
                if (variant.leftOff.contains(row.sourcePath.str().substr(sources.size() + 1)))
                    break;
                EXPECT_NE(engine.insertFileWithName(u16(layoutFolderOf(row.name)),
                                                    {discSourceOf(row), false},
                                                    u16(leafOf(row.name)), u"", {}),
                          0);
                break;
            // Each piece is stored as its leaf plus ".NNN": piece 2 is "big.bin.002", and leftOff
            // names it the same way, as "big.bin.002" or "Docs/big.bin.002".
            case PlanRowType::Piece: {
                folder(layoutFolderOf(row.name));
                char number[8];
                std::snprintf(number, sizeof number, ".%03d", row.splitNo);
                if (variant.leftOff.contains(row.sourcePath.str().substr(sources.size() + 1) +
                                             number))
                    break;
                // The range starts at the piece's byte offset divided by 2048: startPos 1 gives 0.
                const dw::PartialRange range{true,
                                             static_cast<std::int32_t>((row.startPos - 1) / 2048),
                                             static_cast<std::int32_t>(row.size), 0};
                EXPECT_NE(engine.insertFileWithName(u16(layoutFolderOf(row.name)),
                                                    {row.sourcePath, false},
                                                    u16(leafOf(row.name) + number), u"", range),
                          0);
                break;
            }
            default:
                break;
            }
        }
        // The image is produced only after prepare, into discN.iso beside the set's other folders.
        EXPECT_NE(engine.prepare(), 0);
        images[disc] = temp / (name + "/disc" + std::to_string(disc) + ".iso");
        testing_support::produceIntoFile(engine, {0, 0}, images[disc]);
    }
}

// Folders map to an empty value and files to the fingerprint of their bytes; folder keys end in
// '/', so "Docs/" and "Docs/one.txt" stay apart.
std::map<std::string, std::string> BackupSetOnDiscs::restoredTree() const {
    std::map<std::string, std::string> tree;
    for (const std::string& folder : folders)
        tree[folder] = "";
    for (const auto& [path, bytes] : files)
        tree[path] = fingerprint(bytes);
    return tree;
}

} // namespace restoretest
