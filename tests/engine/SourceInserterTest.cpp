/*
 * Exercises SourceInserter, which turns local file system paths into entries of a LayoutTree. It
 * covers single files with or without given names and byte ranges, and folders walked under a
 * mask, either recursively or under a recreated source path. Each test builds its sources in a
 * TempFolder and inserts them. It then checks the entries' names, sizes, times, attributes and
 * source paths, or compares the whole tree against layoutListing's flattened form. An inserter
 * writes only into the tree it was built over, so cases that need a clean slate make a fresh
 * LayoutTree and a SourceInserter over it.
 */
#include "TempFolder.h"

#include "engine/layout/SourceInserter.h"

#include "base/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dw::LayoutDir;
using dw::LayoutFile;
using dw::LayoutTree;
using dw::PartialRange;
using dw::SourceInserter;
using dw::SourcePath;
using testing_support::TempFolder;

// 2^30 = 1,073,741,824 bytes; the partial-range cases state their sizes as whole GiB counts plus
// bytes.
constexpr std::uint64_t kGiB = 1ull << 30;

// Builds a SourcePath whose second member is false; entries inserted from it report wideSource
// false, as the link case below checks.
SourcePath narrow(const std::string& path) {
    return {path, false};
}

// Every entry of the tree in entry-list order as "parent path\name".
std::vector<std::string> layoutListing(const LayoutTree& tree) {
    std::vector<std::string> lines;
    // files() holds folder entries as well as files, in entry-list order, which is the order the
    // walk tests compare against.
    for (const LayoutFile& entry : tree.files()) {
        std::u16string path = entry.longName;
        // Prefixes the name with each ancestor's long name up to, but not including, the root, so
        // a top-level entry is listed bare and inner.txt under beta becomes "beta\inner.txt".
        for (const LayoutDir* dir = entry.parent; !dir->isRoot(); dir = dir->parent)
            path = dir->longName + u"\\" + path;
        lines.push_back(base::utf16ToUtf8(path));
    }
    return lines;
}

class SourceInserterTest : public ::testing::Test {
protected:
    TempFolder temp;
    LayoutTree tree;
    // Declared after tree so that tree is constructed before the inserter built over it, and
    // destroyed after it.
    SourceInserter inserter{tree};
};

TEST_F(SourceInserterTest, InsertsRegularFilesAndLinksToThem) {
    const std::string data = temp.writeFile("src/data.bin", std::string(5000, 'x'));
    temp.setModified("src/data.bin", 1'600'000'000);
    temp.makeSymlink("src/link.bin", data);
    temp.makeFifo("src/pipe");
    temp.makeFolder("src/folder");
    temp.makeSymlink("src/dangling", temp / "nothing");

    // The second member true marks a wide source; "\\" names the root, and the entry takes the
    // source's file name, upper-cased for its ISO name.
    LayoutFile* entry = inserter.insertFile(u"\\", {data, true});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->longName, u"data.bin");
    EXPECT_EQ(entry->isoName, "DATA.BIN");
    EXPECT_EQ(entry->size, 5000u);
    EXPECT_EQ(entry->modifiedUtc, 1'600'000'000);
    EXPECT_EQ(entry->sourcePath, data);
    EXPECT_TRUE(entry->wideSource);
    EXPECT_FALSE(entry->partial);
    EXPECT_EQ(entry->attributes, 0u) << "only a leading dot gives an attribute";

    // An empty layout folder also names the root; the link is followed for its size, while the
    // entry keeps the link's own name.
    LayoutFile* link = inserter.insertFile(u"", narrow(temp / "src/link.bin"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->longName, u"link.bin");
    EXPECT_EQ(link->size, 5000u);
    EXPECT_FALSE(link->wideSource);

    // A FIFO, a folder, a dangling link, a missing path and a file path with a trailing slash are
    // each refused with nullptr, as is an unknown layout folder below; none adds an entry, so only
    // data.bin and link.bin are counted.
    for (const char* refused :
         {"src/pipe", "src/folder", "src/dangling", "src/none", "src/data.bin/"})
        EXPECT_EQ(inserter.insertFile(u"\\", narrow(temp / refused)), nullptr) << refused;
    EXPECT_EQ(inserter.insertFile(u"\\NoSuchDir", narrow(data)), nullptr);
    EXPECT_EQ(tree.fileCount(), 2u);
}

TEST_F(SourceInserterTest, PartialRangesMustLieInsideTheSource) {
    // A sparse source of 5 GiB costs no disk space.
    const std::string big = temp.makeSparseFile("big.img", 5 * kGiB);
    // PartialRange is given positionally as a flag, the start block, a signed byte count and a GiB
    // count; accepted sizes are the GiB count times 2^30 plus the bytes, e.g. 1,073,741,824 + 100
    // = 1,073,741,924, and 1,073,741,824 − 100 for the negative byte count with one GiB.
    struct Case {
        const char* what;
        PartialRange range;
        // 5 GiB / 2048 = 2,621,440 blocks, so start block 2,621,439 with 2048 bytes ends exactly
        // at the source's end and 2049 bytes runs one byte past it; a 4 GiB range and the whole 5
        // GiB source without a range are refused although both lie inside it.
        bool accepted;
        std::uint64_t size;
    } cases[] = {
        {"1 GiB + 100 bytes from block 3", {true, 3, 100, 1}, true, 1'073'741'924},
        {"the last byte",
         {true, static_cast<std::int32_t>(5 * kGiB / 2048 - 1), 2048, 0},
         true,
         2048},
        {"empty range", {true, 10, 0, 0}, true, 0},
        {"one byte past the end",
         {true, static_cast<std::int32_t>(5 * kGiB / 2048 - 1), 2049, 0},
         false,
         0},
        {"negative start", {true, -1, 100, 0}, false, 0},
        {"negative total", {true, 0, -100, 0}, false, 0},
        {"bytes taking back a GiB", {true, 0, -100, 1}, true, kGiB - 100},
        {"4 GiB", {true, 0, 0, 4}, false, 0},
        {"whole 5 GiB file", {false, 0, 0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        // A fresh tree per case, so an accepted piece.001 from one case cannot collide with the
        // next.
        LayoutTree fresh;
        // The arguments are the layout folder, the source, the long name, an optional short name
        // and the range; the entry takes the given names whatever the source file is called.
        LayoutFile* entry = SourceInserter(fresh).insertFileWithName(u"\\", narrow(big),
                                                                     u"piece.001", u"", c.range);
        EXPECT_EQ(entry != nullptr, c.accepted) << c.what;
        if (!entry)
            continue;
        EXPECT_EQ(entry->size, c.size) << c.what;
        EXPECT_TRUE(entry->partial) << c.what;
        EXPECT_EQ(entry->startBlock, c.range.startBlock) << c.what;
        EXPECT_EQ(entry->longName, u"piece.001");
        EXPECT_EQ(entry->isoName, "PIECE.001");
    }
}

TEST_F(SourceInserterTest, InsertFileWithNameTakesTheGivenNames) {
    const std::string data = temp.writeFile("a.txt", "hello");
    // A name without an extension gets a trailing dot, and its ISO form keeps the first 12
    // characters of "Greeting for you", space included, giving "GREETING FOR.".
    LayoutFile* entry =
        inserter.insertFileWithName(u"\\", narrow(data), u"Greeting for you", u"", PartialRange{});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->longName, u"Greeting for you.");
    EXPECT_EQ(entry->isoName, "GREETING FOR.");
    EXPECT_EQ(entry->size, 5u);

    // A given short name is used, upper-cased, instead of one derived from the long name; the same
    // source may be inserted again under another name.
    entry = inserter.insertFileWithName(u"\\", narrow(data), u"other.txt", u"oth~1.txt",
                                        PartialRange{});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->isoName, "OTH~1.TXT");
    // A slash inside the given name is refused.
    EXPECT_EQ(inserter.insertFileWithName(u"\\", narrow(data), u"bad/name", u"", PartialRange{}),
              nullptr);
}

TEST_F(SourceInserterTest, RecursiveFolderPutsSubfoldersFirstInSortedOrder) {
    temp.writeFile("src/zeta.txt", "z");
    temp.writeFile("src/Alpha.txt", "a");
    temp.writeFile("src/beta/inner.txt", "i");
    temp.makeFolder("src/Apple/empty");
    temp.writeFile("src/Apple/core.txt", "c");
    temp.makeFolder("src/cherry");
    temp.setModified("src/cherry", 1'500'000'000);

    // The trailing slash on the source path is accepted. Each folder level lists its subfolders
    // first, then its files, each group ordered without regard to letter case, so Apple and Alpha
    // lead their groups; an empty source folder still becomes a folder entry.
    LayoutDir* target = inserter.insertFolder(u"\\", narrow(temp / "src/"), u"*.*", true, false);
    ASSERT_EQ(target, &tree.root());
    EXPECT_EQ(layoutListing(tree), (std::vector<std::string>{
                                       "Apple",
                                       "Apple\\empty",
                                       "Apple\\core.txt",
                                       "beta",
                                       "beta\\inner.txt",
                                       "cherry",
                                       "Alpha.txt",
                                       "zeta.txt",
                                   }));
    const LayoutDir* cherry = tree.findLayoutDir(u"cherry");
    ASSERT_NE(cherry, nullptr);
    EXPECT_EQ(cherry->entry->modifiedUtc, 1'500'000'000) << "a subfolder keeps its own time";
    // findChild looks up an entry by long name under a layout folder; the source path recorded is
    // the file's full path inside the walked folder.
    EXPECT_EQ(tree.findChild(*tree.findLayoutDir(u"beta"), u"inner.txt")->sourcePath,
              temp / "src/beta/inner.txt");
}

// Folders are listed ahead of the walk on other threads, more of them than it keeps waiting at
// once: the walk still adds every entry once, in the order of a walk that lists one folder at a
// time.
TEST_F(SourceInserterTest, AWideAndDeepTreeIsAddedInWalkOrder) {
    std::vector<std::string> expected;
    // 3 top folders of 40 subfolders each, every subfolder holding deep\x.txt and f.txt: 3 + 120 ×
    // 4 = 483 expected entries.
    for (int top = 0; top < 3; ++top) {
        const std::string topName = "t" + std::to_string(top);
        expected.push_back(topName);
        for (int sub = 0; sub < 40; ++sub) {
            const std::string subName =
                topName + "\\s" + (sub < 10 ? "0" : "") + std::to_string(sub);
            // subName is "tN\sMM": characters 0–1 are the top folder and 3 onward the subfolder,
            // skipping the backslash at index 2, so "t0\s05" maps to src/t0/s05.
            std::string folder = "src/" + subName.substr(0, 2) + "/" + subName.substr(3);
            temp.writeFile(folder + "/deep/x.txt", subName);
            temp.writeFile(folder + "/f.txt", subName);
            // Per subfolder the walk order is the folder, its deep subfolder, the file inside
            // deep, then f.txt, because subfolders come before files.
            expected.insert(expected.end(), {subName, subName + "\\deep", subName + "\\deep\\x.txt",
                                             subName + "\\f.txt"});
        }
    }
    LayoutDir* target = inserter.insertFolder(u"\\", narrow(temp / "src"), u"*", true, false);
    EXPECT_EQ(target, &tree.root());
    EXPECT_EQ(layoutListing(tree), expected);
    const LayoutDir* deep = tree.findLayoutDir(u"t2\\s39\\deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(tree.findChild(*deep, u"x.txt")->sourcePath, temp / "src/t2/s39/deep/x.txt");
}

// A name that begins with "." is the Linux form of the hidden attribute; the image marks such
// files hidden. Made folders carry only the directory attribute, as every made directory does.
TEST_F(SourceInserterTest, DotNamedSourcesCarryTheHiddenAttribute) {
    const std::string profile = temp.writeFile("src/.profile", "p");
    temp.writeFile("src/plain.txt", "t");
    temp.writeFile("src/.config/settings.ini", "s");

    const LayoutFile* single = inserter.insertFile(u"\\", narrow(profile));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->attributes, dw::kAttributeHidden);
    const LayoutFile* renamed =
        inserter.insertFileWithName(u"\\", narrow(profile), u"profile.001", u"", PartialRange{});
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->attributes, dw::kAttributeHidden) << "the attribute is the source's";

    // The layout folder must exist before insertFolder is given "\copy"; the source folder's
    // contents go into it.
    LayoutDir* made = tree.createDir(u"\\", u"copy");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(inserter.insertFolder(u"\\copy", narrow(temp / "src"), u"*", true, false), nullptr);
    EXPECT_EQ(tree.findChild(*made, u".profile")->attributes, dw::kAttributeHidden);
    EXPECT_EQ(tree.findChild(*made, u"plain.txt")->attributes, 0u);
    const LayoutFile* config = tree.findChild(*made, u".config");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->attributes, dw::kAttributeDirectory);
}

TEST_F(SourceInserterTest, MasksSelectFilesAsTheWindowsSearchDoes) {
    // Makefile has no dot, so its layout name gets one and it is listed as "Makefile.".
    for (const char* name : {"Makefile", "a.txt", "B.TXT", "ab.txt", "notes.md", "x.tar.gz"})
        temp.writeFile(std::string("src/") + name, "1");
    temp.writeFile("src/sub/deep.txt", "1");
    struct Case {
        std::u16string mask;
        std::vector<std::string> files;
    } cases[] = {
        {u"*.*", {"a.txt", "ab.txt", "B.TXT", "Makefile.", "notes.md", "x.tar.gz"}},
        {u"*", {"a.txt", "ab.txt", "B.TXT", "Makefile.", "notes.md", "x.tar.gz"}},
        {u"*.TXT", {"a.txt", "ab.txt", "B.TXT"}},
        {u"?.txt", {"a.txt", "B.TXT"}},
        {u"make*", {"Makefile."}},
        {u"*.gz", {"x.tar.gz"}},
        {u"", {}},
    };
    // Each mask runs on a fresh tree without recursion, so sub and sub/deep.txt never appear. "*"
    // and "*.*" both match the dot-less Makefile, letters match in either case, and "?" stands for
    // exactly one character. The empty mask adds nothing yet still succeeds.
    for (const auto& c : cases) {
        LayoutTree fresh;
        ASSERT_NE(
            SourceInserter(fresh).insertFolder(u"", narrow(temp / "src"), c.mask, false, false),
            nullptr);
        EXPECT_EQ(layoutListing(fresh), c.files) << base::utf16ToUtf8(c.mask);
    }
}

TEST_F(SourceInserterTest, SkipsWhatCannotBeBackedUpWithoutFailing) {
    temp.writeFile("src/real.txt", "r");
    temp.makeFifo("src/pipe");
    temp.writeFile("elsewhere/outside.txt", "o");
    temp.makeSymlink("src/linked-folder", temp / "elsewhere");
    temp.makeSymlink("src/linked-file.txt", temp / "elsewhere/outside.txt");
    temp.makeSymlink("src/loop", temp / "src");
    temp.makeSymlink("src/dangling", temp / "gone");

    // The folder link, the link looping back to src, the dangling link and the FIFO are skipped
    // without failing the insertion, while the link to a file is added under its own name.
    LayoutDir* target = inserter.insertFolder(u"\\", narrow(temp / "src"), u"*", true, false);
    EXPECT_EQ(target, &tree.root());
    EXPECT_EQ(layoutListing(tree), (std::vector<std::string>{"linked-file.txt", "real.txt"}));
}

TEST_F(SourceInserterTest, KeepSourcePathRecreatesTheAbsolutePath) {
    temp.writeFile("src/one.txt", "1");
    tree.createDir(u"", u"Backup");
    const std::string folder = temp / "src";

    // With the last argument true, the source folder's absolute path is recreated under Backup,
    // one layout folder per component. The "/./" suffix adds no component, and the returned folder
    // is the deepest one.
    LayoutDir* target = inserter.insertFolder(u"Backup", narrow(folder + "/./"), u"*", false, true);
    ASSERT_NE(target, nullptr);
    std::u16string expected = u"Backup";
    // relative_path drops the leading "/", so a folder /a/b/src gives Backup\a\b\src.
    for (const auto& part : std::filesystem::path(folder).relative_path()) {
        expected += u'\\';
        expected += base::utf8ToUtf16(part.string());
    }
    EXPECT_EQ(tree.findLayoutDir(expected), target);
    EXPECT_NE(tree.findChild(*target, u"one.txt"), nullptr);

    const std::size_t before = tree.fileCount();
    // The source "/" has no component to recreate and its mask matches nothing; the call still
    // succeeds and returns the tree's root.
    EXPECT_EQ(inserter.insertFolder(u"Backup", narrow("/"), u"no-such-*", false, true),
              &tree.root());
    // A relative source path, a missing source folder and a missing layout folder are each
    // refused.
    EXPECT_EQ(inserter.insertFolder(u"Backup", narrow("relative/path"), u"*", false, true),
              nullptr);
    EXPECT_EQ(inserter.insertFolder(u"Backup", narrow(temp / "missing"), u"*", false, true),
              nullptr);
    EXPECT_EQ(inserter.insertFolder(u"Missing", narrow(folder), u"*", false, true), nullptr);
    EXPECT_EQ(tree.fileCount(), before) << "a failed insertion creates nothing";
}

TEST_F(SourceInserterTest, RefusedChildrenFailTheFolderButTheRestIsAdded) {
    temp.writeFile("src/ok.txt", "1");
    // A 120-letter stem plus ".txt" makes a 124-character name, and the next name holds a
    // backslash. Both are refused, which fails the whole folder, while ok.txt is still added.
    temp.writeFile("src/" + std::string(120, 'n') + ".txt", "1");
    temp.writeFile("src/back\\slash.txt", "1");
    EXPECT_EQ(inserter.insertFolder(u"\\", narrow(temp / "src"), u"*", true, false), nullptr);
    EXPECT_EQ(layoutListing(tree), (std::vector<std::string>{"ok.txt"}));
}

// Names that differ only in the case of a-z, or by the dot that a dot-less file name gets, are one
// name in the layout: of two such source files only one can be on the disc, so the folder is not
// reported as wholly added. Inserting the same folder again finds its own entries and succeeds.
TEST_F(SourceInserterTest, SourceNamesThatMeetInOneLayoutNameFailTheFolder) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
    };
    const std::vector<Case> cases = {
        {"letter case", {"README.TXT", "readme.txt"}},
        {"dot rule", {"Makefile", "Makefile."}},
        {"merged folders", {"Docs/a.txt", "docs/A.txt"}},
    };
    // Replacing on or off does not change the outcome of any case.
    for (const bool replace : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replace ? ", replacing" : ""));
            LayoutTree layout;
            layout.setReplaceFile(replace);
            SourceInserter into(layout);
            // Each case writes into its own source folder, so the files of one case never join
            // another's.
            const std::string folder = std::string("collide-") + c.name + (replace ? "-r" : "");
            for (const auto& file : c.files)
                temp.writeFile(folder + "/" + file, file);
            EXPECT_EQ(into.insertFolder(u"\\", narrow(temp / folder), u"*", true, false), nullptr);
        }
    }

    temp.writeFile("again/one.txt", "1");
    temp.writeFile("again/sub/two.txt", "2");
    for (const bool replace : {false, true}) {
        LayoutTree layout;
        layout.setReplaceFile(replace);
        SourceInserter into(layout);
        EXPECT_EQ(into.insertFolder(u"\\", narrow(temp / "again"), u"*", true, false),
                  &layout.root());
        EXPECT_EQ(into.insertFolder(u"\\", narrow(temp / "again"), u"*", true, false),
                  &layout.root());
        // one.txt, sub and sub\two.txt: the second insertion matches its own entries and adds
        // none.
        EXPECT_EQ(layout.fileCount(), 3u);
    }
}

TEST_F(SourceInserterTest, WideAndNarrowFormsKeepTheSourceBytes) {
    const std::string utf8 = temp.writeFile("src/Grüße.txt", "g");
    const std::string latin1 = temp.writeFile(std::string("src/caf\xE9.txt"), "c");
    // With a wide SourcePath each entry keeps the source name's bytes unchanged in sourcePath. The
    // long name turns the byte that is not valid UTF-8 into U+FFFD, and caf… sorts before Grüße
    // without regard to case.
    ASSERT_NE(inserter.insertFolder(u"\\", {temp / "src", true}, u"*", false, false), nullptr);
    std::vector<std::string> sources;
    for (const LayoutFile& entry : tree.files()) {
        sources.push_back(entry.sourcePath);
        EXPECT_TRUE(entry.wideSource);
    }
    EXPECT_EQ(sources, (std::vector<std::string>{latin1, utf8}));
    EXPECT_EQ(tree.files().front().longName, u"caf\uFFFD.txt");
    EXPECT_EQ(tree.files().back().longName, u"Grüße.txt");
}

} // namespace
