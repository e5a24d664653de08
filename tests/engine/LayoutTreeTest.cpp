/*
 * Tests of LayoutTree run through its public calls. They check how long names and ISO names are
 * derived, which entries are refused without changing the tree, and how a repeated name keeps or
 * updates the existing entry. They also cover lookup that ignores the case of a-z only, directory
 * lookup by path, deletion of files and whole subtrees, list order, clearing, table limits and the
 * time zone offset. Each test builds its own tree, so no state is shared between tests. The
 * helpers build descriptions and sources with fixed defaults and collect names either from one
 * directory's child chain or from the tree's entry list.
 */
#include "engine/layout/LayoutTree.h"
#include "engine/layout/LayoutNames.h"

#include "base/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dw::EntrySource;
using dw::FileDescription;
using dw::LayoutDir;
using dw::LayoutFile;
using dw::LayoutTree;

// The fixed modification time of 1'700'000'000 lets the replace test tell the older entry from a
// newer one. The size defaults to 10 and the alias to empty.
FileDescription file(std::u16string name, std::uint64_t size = 10, std::u16string alias = {}) {
    FileDescription d;
    d.name = std::move(name);
    d.alias = std::move(alias);
    d.size = size;
    d.modifiedUtc = 1'700'000'000;
    return d;
}

// Only the path is set. The replace tests read `sourcePath` back to see which source an entry
// ended with.
EntrySource source(std::string path = "/src/file") {
    EntrySource s;
    s.path = std::move(path);
    return s;
}

// Walks the directory's `firstChild`/`next` chain, so it gives one directory's children in link
// order. This differs from `entryListNames`, which reads the tree-wide entry list.
std::vector<std::u16string> childNames(const LayoutDir& dir) {
    std::vector<std::u16string> names;
    for (const LayoutFile* child = dir.firstChild; child; child = child->next)
        names.push_back(child->longName);
    return names;
}

std::vector<std::u16string> entryListNames(const LayoutTree& tree) {
    std::vector<std::u16string> names;
    for (const LayoutFile& entry : tree.files())
        names.push_back(entry.longName);
    return names;
}

TEST(LayoutTree, NamesFollowTheDotRuleAndShortNameRules) {
    struct Case {
        std::u16string name;
        std::u16string alias;
        bool directory;
        bool longNameMode;
        std::u16string longName;
        std::string isoName;
    } cases[] = {
        {u"README.TXT", u"", false, false, u"README.TXT", "README.TXT"},
        {u"Makefile", u"", false, false, u"Makefile.", "MAKEFILE."},
        // 17 characters with blanks and no dot: the first 12, upper-cased, plus the dot.
        {u"holiday photo 001", u"", false, false, u"holiday photo 001.", "HOLIDAY PHOT."},
        {u"archive.tar.gz", u"", false, false, u"archive.tar.gz", "ARCHIVE.TAR."},
        {u"Long File Name.txt", u"LONGFI~1.TXT", false, false, u"Long File Name.txt",
         "LONGFI~1.TXT"},
        {u"report.pdf", u"rep.pdf", false, false, u"report.pdf", "REP.PDF"},
        // Short names made from UTF-8 are cut to 13 bytes on a character boundary.
        {u"ÄÖÜäöüßéèêëï.txt", u"", false, false, u"ÄÖÜäöüßéèêëï.txt", "ÄÖÜäöü."},
        {u"😀😀😀😀.png", u"", false, false, u"😀😀😀😀.png", "😀😀😀."},
        {u"Photos 2023 summer", u"", true, false, u"Photos 2023 summer", "PHOTOS 2023 "},
        // Long-name mode: the ISO name is the long name; it gets a dot only when it has none.
        {u"verylongfilename.pdf", u"", false, true, u"verylongfilename.pdf",
         "verylongfilename.pdf"},
        {u"Makefile", u"", false, true, u"Makefile.", "Makefile."},
        {u"Photos 2023 summer", u"", true, true, u"Photos 2023 summer", "Photos 2023 summer"},
    };
    // A fresh tree for each case keeps earlier names from colliding with later ones. The size is 0
    // and the source path is empty, since only naming is checked.
    for (const auto& c : cases) {
        LayoutTree tree;
        if (c.longNameMode)
            tree.switchLongNameModeOn();
        FileDescription d = file(c.name, 0, c.alias);
        d.directory = c.directory;
        const LayoutFile* entry = tree.addFileNode(tree.root(), d, source(""));
        ASSERT_NE(entry, nullptr) << base::utf16ToUtf8(c.name);
        EXPECT_EQ(entry->longName, c.longName) << base::utf16ToUtf8(c.name);
        EXPECT_EQ(entry->isoName, c.isoName) << base::utf16ToUtf8(c.name);
        EXPECT_EQ(entry->isDirectory(), c.directory);
    }
}

// Both "\\" and "" name the root here. The second call differs only in case and returns the same
// directory. Counts include the root directory, and a directory also takes a slot in the file
// list, which is why the counts are 2 and 1.
TEST(LayoutTree, MadeDirectoriesCarryTheirShortNameAndAreFoundAgain) {
    LayoutTree tree;
    LayoutDir* made = tree.createDir(u"\\", u"Vacation pictures");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isoName, "VACATION PIC");
    EXPECT_EQ(made->longName, u"Vacation pictures");
    EXPECT_EQ(made->parent, &tree.root());
    EXPECT_EQ(made->entry->attributes, dw::kAttributeDirectory);
    EXPECT_TRUE(made->entry->wideSource);

    EXPECT_EQ(tree.createDir(u"", u"VACATION PICTURES"), made);
    EXPECT_EQ(tree.dirCount(), 2u);
    EXPECT_EQ(tree.fileCount(), 1u);

    // A parent that does not exist gives null and leaves the directory count as it was.
    EXPECT_EQ(tree.createDir(u"\\Missing", u"x"), nullptr);
    EXPECT_EQ(tree.dirCount(), 2u);
    EXPECT_EQ(tree.root().isoName, "ROOT_DIR");
}

TEST(LayoutTree, RefusedEntriesChangeNothing) {
    const std::u16string units110(110, u'n');
    const std::u16string units109(109, u'n');
    struct Case {
        const char* what;
        FileDescription description;
        bool longNameMode;
        bool accepted;
    } cases[] = {
        {"empty name", file(u""), false, false},
        {"dot", file(u"."), false, false},
        {"dot dot", file(u".."), false, false},
        {"backslash", file(u"a\\b.txt"), false, false},
        {"slash", file(u"a/b.txt"), false, false},
        {"slash in alias", file(u"ab.txt", 1, u"A/B.TXT"), false, false},
        {"110 units with the dot", file(units109), false, true},
        {"111 units with the dot", file(units110), false, false},
        {"110 units holding a dot", file(units109.substr(1) + u".x"), false, true},
        {"4 GiB - 1", file(u"big.bin", 0xFFFF'FFFFull), false, true},
        {"4 GiB", file(u"big.bin", 0x1'0000'0000ull), false, false},
        {"ISO name of 205 bytes", file(std::u16string(68, u'日')), true, true},
        {"ISO name of 208 bytes", file(std::u16string(69, u'日')), true, false},
    };
    for (const auto& c : cases) {
        LayoutTree tree;
        if (c.longNameMode)
            tree.switchLongNameModeOn();
        // The tree is marked prepared first: an accepted add must clear the mark, and a refused
        // one must leave it set with no entry added.
        tree.markPrepared();
        const bool added = tree.addFileNode(tree.root(), c.description, source()) != nullptr;
        // Worked limits: 109 'n' plus the appended dot makes 110 units and is accepted, while 110
        // 'n' makes 111 and is refused. In long-name mode '日' takes 3 UTF-8 bytes, so 68 of them
        // plus the dot are 205 bytes (accepted) and 69 are 208 (refused). Sizes up to 0xFFFFFFFF
        // pass and 2^32 does not.
        EXPECT_EQ(added, c.accepted) << c.what;
        EXPECT_EQ(tree.fileCount(), c.accepted ? 1u : 0u) << c.what;
        EXPECT_EQ(tree.prepared(), !c.accepted) << c.what;
    }

    LayoutTree tree;
    for (const auto* name : {u"", u".", u"..", u"a\\b", u"a/b"})
        EXPECT_EQ(tree.createDir(u"\\", name), nullptr);
    // Directories get no appended dot, so their limit falls exactly at 110 units: 111 is refused
    // and 110 is accepted.
    EXPECT_EQ(tree.createDir(u"\\", std::u16string(111, u'd')), nullptr);
    EXPECT_NE(tree.createDir(u"\\", std::u16string(110, u'd')), nullptr);
}

TEST(LayoutTree, ReplaceRuleKeepsOrUpdatesInPlace) {
    for (const bool replace : {false, true}) {
        LayoutTree tree;
        tree.setReplaceFile(replace);
        LayoutFile* first = tree.addFileNode(tree.root(), file(u"a.txt", 10), source("/old/a.txt"));
        tree.addFileNode(tree.root(), file(u"b.txt"), source());
        tree.markPrepared();

        FileDescription newer = file(u"A.TXT", 99);
        newer.modifiedUtc = 1'800'000'000;
        // "A.TXT" differs only in case, so lookup finds `first`. Without replace, nothing changes
        // and the prepared mark stays. With replace, name, size, source and time are updated in
        // place, so the entry keeps its place before b.txt.
        LayoutFile* again = tree.addFileNode(tree.root(), newer, source("/new/a.txt"));

        EXPECT_EQ(again, first);
        EXPECT_EQ(tree.fileCount(), 2u);
        EXPECT_EQ(childNames(tree.root()),
                  (replace ? std::vector<std::u16string>{u"A.TXT", u"b.txt"}
                           : std::vector<std::u16string>{u"a.txt", u"b.txt"}));
        EXPECT_EQ(first->size, replace ? 99u : 10u);
        EXPECT_EQ(first->sourcePath, replace ? "/new/a.txt" : "/old/a.txt");
        EXPECT_EQ(first->modifiedUtc, replace ? 1'800'000'000 : 1'700'000'000);
        EXPECT_EQ(tree.prepared(), !replace) << "only a real change clears the prepared mark";
    }
}

// The name index refers to the names it holds: a replaced entry (a name beyond the few letters a
// string keeps in place) must still be found and deleted under its new name.
TEST(LayoutTree, AReplacedEntryIsFoundAndDeletedUnderItsNewName) {
    LayoutTree tree;
    tree.setReplaceFile(true);
    tree.addFileNode(tree.root(), file(u"Quarterly report.txt"), source("/old/report.txt"));
    // The second add replaces the first entry, so the index must now hold the upper-case name.
    tree.addFileNode(tree.root(), file(u"QUARTERLY REPORT.TXT"), source("/new/report.txt"));

    const LayoutFile* found = tree.findChild(tree.root(), u"quarterly report.txt");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sourcePath, "/new/report.txt");
    // `findChild` matches regardless of a-z case, but deletion compares the exact current long
    // name, so the old spelling fails.
    EXPECT_FALSE(tree.deleteLayoutFile(u"\\", u"Quarterly report.txt"))
        << "deleting asks the exact name";
    EXPECT_TRUE(tree.deleteLayoutFile(u"\\", u"QUARTERLY REPORT.TXT"));
    EXPECT_EQ(tree.findChild(tree.root(), u"Quarterly report.txt"), nullptr);
    EXPECT_EQ(tree.fileCount(), 0u);
}

TEST(LayoutTree, LookupIgnoresOnlyTheCaseOfAtoZ) {
    LayoutTree tree;
    LayoutFile* readme = tree.addFileNode(tree.root(), file(u"README.TXT"), source());
    // "readme" becomes "readme." for lookup, so it does not collide with README.TXT. "readme.txt"
    // does collide and, with replace off, returns the existing entry.
    LayoutFile* bare = tree.addFileNode(tree.root(), file(u"readme"), source());
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(bare, readme);
    EXPECT_EQ(bare->longName, u"readme.");
    EXPECT_EQ(tree.addFileNode(tree.root(), file(u"readme.txt"), source()), readme);
    EXPECT_EQ(tree.addFileNode(tree.root(), file(u"Makefile"), source()),
              tree.addFileNode(tree.root(), file(u"Makefile"), source()));

    // Letters outside a-z are compared as they are.
    LayoutFile* upper = tree.addFileNode(tree.root(), file(u"Ä.txt"), source());
    EXPECT_NE(tree.addFileNode(tree.root(), file(u"ä.txt"), source()), upper);
    // The five entries are README.TXT, readme., Makefile., Ä.txt and ä.txt.
    EXPECT_EQ(tree.fileCount(), 5u);
}

TEST(LayoutTree, FileAndDirectoryOfOneLookupNameAreRefused) {
    LayoutTree tree;
    ASSERT_NE(tree.addFileNode(tree.root(), file(u"a.b"), source()), nullptr);
    // A file and a directory may not share a lookup name in either order.
    EXPECT_EQ(tree.createDir(u"\\", u"A.B"), nullptr);

    ASSERT_NE(tree.createDir(u"\\", u"x.y"), nullptr);
    EXPECT_EQ(tree.addFileNode(tree.root(), file(u"X.Y"), source()), nullptr);
    tree.setReplaceFile(true);
    // Turning replace on does not let a file take over a directory's name.
    EXPECT_EQ(tree.addFileNode(tree.root(), file(u"x.y"), source()), nullptr);

    // A dot-less file is "Makefile." to the lookup, so a folder "Makefile" is another name.
    EXPECT_NE(tree.addFileNode(tree.root(), file(u"Makefile"), source()), nullptr);
    EXPECT_NE(tree.createDir(u"\\", u"Makefile"), nullptr);
    EXPECT_EQ(tree.createDir(u"\\", u"makefile."), nullptr);
    // The files are a.b, x.y, Makefile. and Makefile. The directories are root, x.y and Makefile.
    EXPECT_EQ(tree.fileCount(), 4u);
    EXPECT_EQ(tree.dirCount(), 3u);
}

TEST(LayoutTree, FindsDirectoriesByLayoutPath) {
    LayoutTree tree;
    LayoutDir* photos = tree.createDir(u"", u"Photos");
    LayoutDir* year = tree.createDir(u"Photos", u"2023");
    tree.addFileNode(*photos, file(u"a.jpg"), source());
    struct Case {
        std::u16string path;
        LayoutDir* expected;
    } cases[] = {
        {u"", &tree.root()},         {u"\\", &tree.root()},      {u"Photos", photos},
        {u"\\PHOTOS\\", photos},     {u"photos\\2023", year},    {u"\\\\Photos\\\\2023\\", year},
        {u"Photos\\a.jpg", nullptr}, {u"Photos\\2024", nullptr}, {u"Photo", nullptr},
    };
    // Leading, trailing and doubled backslashes are ignored and case is not compared. A path
    // ending at a file, or a mere prefix such as "Photo", gives null.
    for (const auto& c : cases)
        EXPECT_EQ(tree.findLayoutDir(c.path), c.expected) << base::utf16ToUtf8(c.path);
}

TEST(LayoutTree, DeletingAFileNeedsItsExactName) {
    LayoutTree tree;
    tree.createDir(u"", u"Docs");
    tree.addFileNode(*tree.findLayoutDir(u"Docs"), file(u"Makefile"), source());
    tree.addFileNode(*tree.findLayoutDir(u"Docs"), file(u"README.TXT"), source());
    tree.markPrepared();
    struct Case {
        std::u16string dir;
        std::u16string name;
        bool deleted;
    } cases[] = {
        {u"Docs", u"Makefile", false}, {u"Docs", u"readme.txt", false},
        {u"\\", u"Docs", false},       {u"Nowhere", u"README.TXT", false},
        {u"Docs", u"Makefile.", true}, {u"docs\\", u"README.TXT", true},
    };
    // The file name must be exact, including the dot appended to "Makefile". The directory path
    // ("docs\\") is matched regardless of case, and a directory cannot be removed through
    // `deleteLayoutFile`.
    for (const auto& c : cases)
        EXPECT_EQ(tree.deleteLayoutFile(c.dir, c.name), c.deleted) << base::utf16ToUtf8(c.name);
    EXPECT_EQ(tree.fileCount(), 1u);
    // After the two deletions only the Docs directory entry is left. The prepared mark is cleared,
    // and the freed name "Makefile" can be added again.
    EXPECT_TRUE(tree.findLayoutDir(u"Docs")->firstChild == nullptr);
    EXPECT_FALSE(tree.prepared());
    EXPECT_NE(tree.addFileNode(*tree.findLayoutDir(u"Docs"), file(u"Makefile"), source()), nullptr);
}

TEST(LayoutTree, DeletingADirectoryRemovesItsWholeSubtree) {
    LayoutTree tree;
    tree.createDir(u"", u"keep");
    tree.addFileNode(*tree.findLayoutDir(u"keep"), file(u"k1.txt"), source());
    tree.createDir(u"", u"gone");
    tree.createDir(u"gone", u"inner");
    tree.createDir(u"gone\\inner", u"deepest");
    tree.addFileNode(*tree.findLayoutDir(u"gone"), file(u"g1.txt"), source());
    tree.addFileNode(*tree.findLayoutDir(u"gone\\inner\\deepest"), file(u"g2.txt"), source());
    tree.addFileNode(tree.root(), file(u"top.txt"), source());
    // The directories are root, keep, gone, inner and deepest. The eight entries are keep, k1,
    // gone, inner, deepest, g1, g2 and top.
    ASSERT_EQ(tree.dirCount(), 5u);
    ASSERT_EQ(tree.fileCount(), 8u);

    EXPECT_FALSE(tree.deleteLayoutDir(u"\\"));
    EXPECT_FALSE(tree.deleteLayoutDir(u"nothing"));
    // Deleting the root, a missing path or a file path is refused.
    EXPECT_FALSE(tree.deleteLayoutDir(u"top.txt"));
    EXPECT_TRUE(tree.deleteLayoutDir(u"GONE"));

    EXPECT_EQ(tree.dirCount(), 2u);
    EXPECT_EQ(entryListNames(tree), (std::vector<std::u16string>{u"keep", u"k1.txt", u"top.txt"}));
    EXPECT_EQ(childNames(tree.root()), (std::vector<std::u16string>{u"keep", u"top.txt"}));
    // Every directory that remains is the root or a direct child of it, so nothing of the deleted
    // subtree is left in the directory list.
    for (const LayoutDir& dir : tree.dirs())
        EXPECT_TRUE(dir.isRoot() || dir.parent == &tree.root());
    EXPECT_EQ(tree.findLayoutDir(u"gone\\inner"), nullptr);
    // The deleted name is free again.
    EXPECT_NE(tree.createDir(u"", u"gone"), nullptr);
}

TEST(LayoutTree, ListsKeepCreationOrderAndClearingKeepsTheModes) {
    LayoutTree tree;
    tree.setReplaceFile(true);
    tree.switchLongNameModeOn();
    tree.createDir(u"", u"C");
    tree.createDir(u"", u"A");
    tree.addFileNode(*tree.findLayoutDir(u"C"), file(u"in-c.txt"), source());
    tree.createDir(u"", u"B");
    // Both lists keep creation order, not name order, and a nested file appears where it was
    // added.
    EXPECT_EQ(entryListNames(tree), (std::vector<std::u16string>{u"C", u"A", u"in-c.txt", u"B"}));
    std::vector<std::u16string> dirNames;
    for (const LayoutDir& dir : tree.dirs())
        dirNames.push_back(dir.longName);
    // The directory list starts with the root, whose long name is empty.
    EXPECT_EQ(dirNames, (std::vector<std::u16string>{u"", u"C", u"A", u"B"}));

    tree.markPrepared();
    // `clear` empties the tree down to the root and drops the prepared mark, but keeps the replace
    // and long-name modes.
    tree.clear();
    EXPECT_EQ(tree.fileCount(), 0u);
    EXPECT_EQ(tree.dirCount(), 1u);
    EXPECT_FALSE(tree.prepared());
    EXPECT_TRUE(tree.longNameMode());
    EXPECT_TRUE(tree.replaceFile());
    EXPECT_EQ(tree.root().firstChild, nullptr);
}

// Builds the prefix followed by the decimal number, for example ('d', 12) gives u"d12".
std::u16string numbered(char16_t prefix, std::size_t number) {
    std::u16string name(1, prefix);
    name += base::utf8ToUtf16(std::to_string(number));
    return name;
}

TEST(LayoutTree, TablesStopAtTheirLimits) {
    LayoutTree tree;
    std::size_t made = 0;
    // Adds directories until one is refused. `made` ends one below `kMaxDirectories` because the
    // root already fills a slot.
    while (tree.createDir(tree.root(), numbered(u'd', made), 0))
        ++made;
    EXPECT_EQ(tree.dirCount(), LayoutTree::kMaxDirectories);
    EXPECT_EQ(made, LayoutTree::kMaxDirectories - 1);
    EXPECT_NE(tree.createDir(tree.root(), u"d0", 0), nullptr) << "an existing directory is found";

    std::size_t files = 0;
    while (tree.addFileNode(tree.root(), file(numbered(u'f', files)), source()))
        ++files;
    EXPECT_EQ(tree.fileCount(), LayoutTree::kMaxEntries);
    // Each directory made above also took an entry slot, so only `kMaxEntries - made` files fit.
    EXPECT_EQ(files, LayoutTree::kMaxEntries - made);
    EXPECT_NE(tree.addFileNode(tree.root(), file(u"f0"), source()), nullptr)
        << "an existing entry is still found at the limit";
}

// The cases are whole quarter hours east of UTC, from the standard part of each TZ rule. For
// example, CET-1 is UTC+1 and gives 4; EST5 is UTC-5 and gives -20; +05:45 gives 23; -03:30 gives
// -14.
TEST(LayoutTree, TakesTheStandardTimeZoneOffsetWhenCleared) {
    const char* saved = getenv("TZ");
    const std::string previous = saved ? saved : "";
    struct Case {
        const char* tz;
        int quarters;
    } cases[] = {{"UTC0", 0},
                 {"CET-1CEST,M3.5.0,M10.5.0/3", 4},
                 {"EST5EDT", -20},
                 {"<+0545>-5:45", 23},
                 {"<-0330>3:30", -14}};
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        LayoutTree tree;
        EXPECT_EQ(tree.timeZoneOffset(), c.quarters) << c.tz;
    }
    // TZ is restored, or unset if it was unset, and `tzset` runs so that later tests see the
    // original zone.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
