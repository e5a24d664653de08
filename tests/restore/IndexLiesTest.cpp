// Backup discs whose index lies, and names the restore must take as they are: an index whose
// split file claims to end on disc 2,147,483,647 is refused before the restore takes any memory
// for it; files and folders whose names begin or end with a blank, differ from others only
// in trailing dots, or end in ";" and digits, backed up by the backup driver onto an emulated
// disc, are found there and restored under their exact names with their own bytes.

#include "EmulatedRestorePage.h"
#include "IndexLines.h"
#include "PageFixture.h"
#include "TreeFingerprint.h"

#include "tests/drives/BackupRig.h"
#include "tests/support/MemoryCap.h"

#include "restore/RestoreDiscList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace restoretest;

// Without the check, the restore's disc list would take 8 GiB for this index: the cap is far
// below that and far above what the load and an empty tree take.
constexpr std::size_t kMemoryCap = std::size_t{64} << 20;

TEST(IndexLies, ASplitFileEndingOnDisc2147483647IsRefusedWithoutTakingMemory) {
    Header header;
    header.discs = QStringLiteral("2");
    IndexLines lines(header);
    lines.folder(QStringLiteral("Photos\\"))
        .line({"2", "Photos\\big.iso\\", "", "3000", "3", kStamp, "2", "1", "2147483647", "1"})
        .line({"2", "Photos\\big.iso\\big.iso.001", "", "1500", "4", kStamp, "1", "1", "1500", "1"})
        .line({"2", "Photos\\big.iso\\big.iso.002", "", "1500", "4", kStamp, "2", "1501", "3000",
               "2147483647"});
    PageFixture f;
    const std::filesystem::path index = f.dir / "_VORKAN{Photos(2009-12-01-10-30-F)}.bdx";
    std::ofstream(index, std::ios::binary) << lines.text();

    // The read and everything a restore prepares from what it loaded, in a child process that
    // ends as soon as its heap grows beyond the cap.
    EXPECT_EXIT(
        {
            testsupport::capMemory(kMemoryCap);
            f.page.indexReading().loadIndexText(QString::fromStdString(index.string()));
            if (f.page.indexTable().rows() > 1) {
                f.page.buildRestoreTree();
                f.page.selectAllRestoreItems();
                std::vector<int> discs;
                restore::collectRestoreDiscs(f.page.tree(), false, discs, [] { return false; });
            }
            const bool refused =
                f.prompt.requests().size() == 1 &&
                f.prompt.requests()[0].text == QStringLiteral("Backup index file format error.") &&
                f.page.indexTable().rows() == 0 && f.page.tree().rowCount() == 0;
            std::_Exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class IndexNamesRestore : public drivestest::BackupRig {
protected:
    // Backs the written files up onto one CD, which must succeed.
    void backUpOntoOneCd() {
        jobOf();
        dialog.script = {load({{'E', blank(emu::MediumKind::CdR)}})};
        pressBackup();
        ASSERT_EQ(backupRows().size(), 1);
        ASSERT_TRUE(backupRows()[0].contains(QStringLiteral("Success.")))
            << backupRows()[0].toStdString();
    }

    // Restores everything of the CD with the restore page's own code; the tree restored, each
    // entry with the fingerprint of its bytes.
    std::map<std::string, std::string> restoreEverything() {
        const std::string indexName = module.plan.rows.at(0).name;
        const std::map<int, std::string> discs{{1, keepDisc('E', "disc1").string() + ".img"}};
        DiscRestore restore(*this, discs);
        restore.readIndex(indexName);
        restore.page.startRestore();
        EXPECT_EQ(restore.eventLog.texts().back(), "Restore action finished.")
            << restore.eventLog.texts().join(u'\n').toStdString();
        EXPECT_EQ(restore.errorNotes(), QStringList{});
        return treeBelow(restore.target());
    }

    // The tree backed up as the restore puts it back below its target.
    std::map<std::string, std::string> sourceAsRestored() const {
        std::map<std::string, std::string> expected{{"Data/", ""}};
        for (const auto& [path, fingerprint] : treeBelow(source.string()))
            expected["Data/" + path] = fingerprint;
        return expected;
    }
};

// The backup writes names untrimmed; the restore finds each on the disc by its own name and
// puts it back under that name, beside the name without the blanks.
TEST_F(IndexNamesRestore, NamesThatBeginOrEndWithABlankAreRestoredExactly) {
    write("notes.txt", "no blank");
    write(" notes.txt", "a blank before");
    write("notes.txt ", "a blank after");
    write(" Folder / a b.txt ", "blanks around the folder and the file");
    write(" ../x.txt", "in a folder named blank, dot, dot");
    ASSERT_NO_FATAL_FAILURE(backUpOntoOneCd());
    EXPECT_EQ(restoreEverything(), sourceAsRestored());
}

// Names that the readers of a disc take for one: a file and the same name with a trailing dot,
// a folder and the same name with one, a file without a dot (written with the dot rule's dot)
// beside one with two. The backup writes the later one under a name of its own, keeping its
// name in the index; the verification finds every file, and the restore puts each back under
// its own name with its own bytes.
TEST_F(IndexNamesRestore, NamesEqualButForTrailingDotsAreRestoredEachWithItsOwnBytes) {
    write("x.txt", "plain");
    write("x.txt.", "dotty");
    write("F/a.txt", "in F");
    write("F./a.txt", "inF.");
    write("z", "zz");
    write("z..", "..");
    ASSERT_NO_FATAL_FAILURE(backUpOntoOneCd());
    std::map<std::string, std::string> renamed; // name on disc -> Origin Name
    for (const job::PlanRow& row : module.plan.rows)
        if (!row.originName.empty())
            renamed[row.name] = row.originName;
    EXPECT_EQ(renamed, (std::map<std::string, std::string>{{"Data\\F.~2\\", "Data\\F.\\"},
                                                           {"Data\\F.~2\\a.txt", "Data\\F.\\a.txt"},
                                                           {"Data\\x.txt~2.", "Data\\x.txt."},
                                                           {"Data\\z.~2.", "Data\\z.."}}));
    const QStringList verified = report(1);
    EXPECT_EQ(verified.size(), 7) << "six files and the index";
    for (const QString& row : verified)
        EXPECT_TRUE(row.endsWith(QStringLiteral("|PASS"))) << row.toStdString();
    const std::map<std::string, std::string> expected = sourceAsRestored();
    EXPECT_EQ(expected.size(), 9u);
    EXPECT_EQ(restoreEverything(), expected);
}

// Names of Linux that end in ";" and digits, one beside the same name without the ending: the
// backup writes each under its own name, the verification finds every file by it, and the
// restore puts each back with its own bytes.
TEST_F(IndexNamesRestore, NamesEndingInASemicolonAndDigitsAreVerifiedAndRestored) {
    write("q.txt;1", "q");
    write("r;2", "rr");
    write("p.txt", "ppp");
    write("p.txt;1", "pppp");
    ASSERT_NO_FATAL_FAILURE(backUpOntoOneCd());
    for (const job::PlanRow& row : module.plan.rows)
        EXPECT_TRUE(row.originName.empty()) << "written under its own name: " << row.name.str();
    const QStringList verified = report(1);
    EXPECT_EQ(verified.size(), 5) << "four files and the index";
    for (const QString& row : verified)
        EXPECT_TRUE(row.endsWith(QStringLiteral("|PASS"))) << row.toStdString();
    EXPECT_EQ(restoreEverything(), sourceAsRestored());
}

} // namespace
