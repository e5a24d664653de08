// The names of a loaded index by their look-alike keys: a path is its key's only owner while no
// other name of the index, nor a folder on another path, comes to the key of the path or of a
// folder on it; an index of far more folders than rows is given up on.

#include "IndexLines.h"

#include "restore/LooseKeyOwners.h"
#include "restore/RestoreTree.h"
#include "restore/RestoreTreeBuilder.h"

#include <gtest/gtest.h>

namespace {

using restoretest::IndexLines;

TEST(LooseKeyOwners, APathOwnsItsKeyWhileNoOtherNameComesToIt) {
    struct Case {
        const char* what;
        QStringList indexed; // files, and folders ending in "\"
        std::vector<std::pair<QString, bool>> asked;
    };
    const Case cases[] = {
        {"names of their own",
         {"Readme.txt", "Docs\\", "Docs\\a.txt", "x.txt."},
         {{"\\Readme.txt", true},
          {"Readme.txt", true},
          {"\\Docs\\a.txt", true},
          {"\\Docs\\", true},
          {"\\Docs\\missing.txt", true}, // no name of the index has its key
          {"\\x.txt.", true},
          {"\\README.TXT", false}, // Readme.txt has its key
          {"\\x.txt", false},
          {"\\DOCS\\a.txt", false}}},
        {"two names of one key",
         {"README.TXT", "Readme.txt"},
         {{"\\README.TXT", false}, {"\\Readme.txt", false}}},
        {"trailing dots", {"z", "z..", "y"}, {{"\\z", false}, {"\\z..", false}, {"\\y", true}}},
        // A Joliet name written with a version suffix answers to the name without it.
        {"version suffixes",
         {"p.txt", "p.txt;1", "q.txt;1", "r;2", "s;x"},
         {{"\\p.txt", false},
          {"\\p.txt;1", false},
          {"\\q.txt;1", true},
          {"\\q.txt", false},
          {"\\r", false},
          {"\\s;x", true},
          {"\\s", true}}},
        {"a folder of two names",
         {"Docs\\a.txt", "DOCS\\b.txt", "other.txt"},
         {{"\\Docs\\a.txt", false}, {"\\DOCS\\b.txt", false}, {"\\other.txt", true}}},
        {"folders of two names further up",
         {"A\\b\\c.txt", "a\\B\\d.txt", "e\\f.txt"},
         {{"\\A\\b\\c.txt", false}, {"\\a\\B\\d.txt", false}, {"\\e\\f.txt", true}}},
        {"a folder met again after its twin",
         {"Q\\a", "Q\\A", "q\\a", "Q\\c", "R\\c"},
         {{"\\Q\\c", false}, {"\\R\\c", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore::RestoreTree tree;
        tree.setRows(
            restore::buildTreeRows(IndexLines().entries(c.indexed).table(), QString()).rows);
        ASSERT_EQ(tree.rowCount(), c.indexed.size());
        const restore::LooseKeyOwners owners(tree);
        for (const auto& [path, alone] : c.asked)
            EXPECT_EQ(owners.isOnlyOwner(path), alone) << path.toStdString();
    }
}

TEST(LooseKeyOwners, AnIndexOfFarMoreFoldersThanRowsIsGivenUpOn) {
    QString deep;
    for (int level = 0; level < 1100; ++level)
        deep += QStringLiteral("f\\");
    IndexLines lines;
    lines.file(deep + QStringLiteral("x.txt"), 1).file(QStringLiteral("y.txt"), 1);
    restore::RestoreTree tree;
    tree.setRows(restore::buildTreeRows(lines.table(), QString()).rows);
    const restore::LooseKeyOwners owners(tree);
    EXPECT_FALSE(owners.isOnlyOwner(QStringLiteral("\\y.txt")));
    EXPECT_FALSE(owners.isOnlyOwner(u'\\' + deep + QStringLiteral("x.txt")));
}

} // namespace
