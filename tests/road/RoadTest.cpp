// The whole road, driven as a user drives the programs, over the engine library and emulated
// recorders: jobs made on the backup page, backed up in several-drives mode onto two
// recorders, verified disc by disc, then restored by VORKAN2's restore page and, once the main
// program's parts are gone, by the Mendloft kit, each into a fresh target, and every byte and
// folder compared with the source as the planner's rules leave it.
//
// The tree is generated (GeneratedTree.h), or the folder SUITE_ROAD_TREE names, which is only
// read. SUITE_ROAD_KEEP=<folder> keeps the discs, data folders and restored targets there.
//
// The road without a recorder goes as the README walks it: the discs handled with the
// emulator's tool only, each written disc kept on its shelf and loaded from there to restore.

#include "EmulatorToolRun.h"
#include "ExpectedRestore.h"
#include "GeneratedTree.h"
#include "KitRestore.h"
#include "PageRestore.h"
#include "RoadBackup.h"
#include "RoadFolders.h"

#include "tests/mendloft/RunningKit.h"
#include "tests/restore/TreeFingerprint.h"
#include "tests/support/IsoInfo.h"

#include "core/records/RecentBackupRecord.h"

#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace roadtest {
namespace {

namespace fs = std::filesystem;

constexpr long long kDvdBytes = 4'700'000'000;

// What the job's settings leave of its one item: the top folder goes only when the job holds
// that one folder alone.
ItemRules rulesOf(const JobSpec& spec) {
    return {spec.excludeEmptyFolder, !(spec.excludeTopFolder && spec.items.size() == 1)};
}

struct RoadJob {
    JobSpec spec;
    ExpectedRestore expected;
    BurntSet set;
    std::string folder() const { return spec.name.toStdString(); }
};

std::string linesText(const QStringList& lines) {
    return lines.join(u'\n').toStdString();
}

// The tree's differences, for a failed comparison: what is missing, extra or different.
std::string differences(const std::map<std::string, std::string>& expected,
                        const std::map<std::string, std::string>& restored) {
    std::ostringstream out;
    for (const auto& [path, print] : expected) {
        const auto found = restored.find(path);
        if (found == restored.end())
            out << "missing: " << path << '\n';
        else if (found->second != print)
            out << "different: " << path << " (" << found->second << ", expected " << print
                << ")\n";
    }
    for (const auto& [path, print] : restored)
        if (!expected.count(path))
            out << "extra: " << path << '\n';
    return out.str();
}

class Road : public kittest::KitTest {
protected:
    Road() {
        // The kit's recorders: E (the fixture's) and F, both named in its Devices section.
        addRecorder('F', "dvd-rw");
    }

    fs::path kitEmulator() const { return dir.path() / "emulator"; }

    // Backs every job up on one backup page, whose parts end with this call.
    void backUpAll(std::vector<RoadJob>& jobs) {
        RoadBackup backup;
        for (RoadJob& job : jobs) {
            folders.fresh(job.folder());
            job.set = backup.backUp(job.spec, folders.discs(job.folder()));
            folders.keepDataFolder(job.folder(), backup.dataFolder());
            std::string leftOut;
            for (const std::string& line : job.expected.leftOut)
                leftOut += line + '\n';
            folders.keepText(job.folder(), "left out.txt", leftOut);
            if (!leftOut.empty())
                std::cout << "Left out of " << job.folder() << ":\n" << leftOut;
        }
    }

    // A clean backup: every disc written, labelled in turn, verified, and the run recorded.
    static void expectBackedUp(const RoadJob& job) {
        SCOPED_TRACE(job.folder());
        const BurntSet& set = job.set;
        EXPECT_EQ(int(set.images.size() + set.shelved.size()), set.discs) << linesText(set.events);
        ASSERT_EQ(set.rows.size(), set.discs) << linesText(set.events);
        for (int disc = 1; disc <= set.discs; ++disc)
            EXPECT_TRUE(set.rows[disc - 1].contains(QStringLiteral("|Backup #%1|").arg(disc)))
                << set.rows[disc - 1].toStdString();
        for (const QString& row : set.rows)
            EXPECT_TRUE(row.endsWith(QStringLiteral("|Success."))) << row.toStdString();
        EXPECT_FALSE(set.verifyRows.isEmpty());
        for (const QString& row : set.verifyRows)
            EXPECT_TRUE(row.endsWith(QStringLiteral("|PASS"))) << row.toStdString();
        EXPECT_FALSE(set.indexName.isEmpty());
        EXPECT_EQ(set.recentNote, QStringLiteral("Full backup."));
        ASSERT_FALSE(set.events.isEmpty());
        EXPECT_EQ(set.events.last(), QStringLiteral("Backup action finished."));
        // Every name the index cannot hold was asked about (answered OK: left out).
        EXPECT_EQ(set.unsupportedNames.size(), job.expected.unindexable.size());
    }

    // Restores every job with VORKAN2's page, then with the kit, and compares.
    void restoreAll(const std::vector<RoadJob>& jobs) {
        for (const RoadJob& job : jobs) {
            SCOPED_TRACE(job.folder() + ", restored by VORKAN2");
            const fs::path target = folders.target(job.folder(), "VORKAN2");
            const RestoreOutcome outcome = restoreWithPage(job.set, target);
            expectRestored(job, outcome, target);
        }
        writeKitSettings(kitSettingsFile());
        for (const RoadJob& job : jobs) {
            SCOPED_TRACE(job.folder() + ", restored by Mendloft");
            const fs::path target = folders.target(job.folder(), "Mendloft");
            const KitRestoreRun run =
                restoreWithKit(runtimeFolder(), kitEmulator(), job.set, target);
            EXPECT_TRUE(run.finished);
            expectRestored(job, run.outcome, target);
        }
    }

    void expectRestored(const RoadJob& job, const RestoreOutcome& outcome, const fs::path& target) {
        EXPECT_EQ(outcome.notes.size(), job.set.discs) << linesText(outcome.notes);
        for (const QString& note : outcome.notes)
            EXPECT_TRUE(note.contains(QStringLiteral(" Success."))) << note.toStdString();
        EXPECT_EQ(outcome.errors, QStringList{});
        EXPECT_EQ(outcome.messages,
                  QStringList{QStringLiteral("Do you want to restore all backup items?")});
        ASSERT_FALSE(outcome.lastEvents.isEmpty());
        EXPECT_EQ(outcome.lastEvents.last(), QStringLiteral("Restore action finished."))
            << linesText(outcome.lastEvents);
        const auto restored = restoretest::treeBelow(target.string());
        EXPECT_TRUE(restored == job.expected.tree) << differences(job.expected.tree, restored);
        folders.doneWith(target);
    }

    RoadFolders folders;
};

TEST_F(Road, AGeneratedTreeIsBackedUpVerifiedAndRestoredByBothPrograms) {
    if (qEnvironmentVariableIsSet("SUITE_ROAD_TREE"))
        GTEST_SKIP() << "SUITE_ROAD_TREE names the tree: the road over it runs instead";
    const GeneratedTree tree = generateTree(folders.work() / "source");

    std::vector<RoadJob> jobs(3);
    // The large file alone on CDs: split over three by answering "S&plit It".
    jobs[0].spec = {QStringLiteral("Road CD"),
                    job::DiscType::Cd700,
                    emu::MediumKind::CdR,
                    {QString::fromStdString(tree.largeFile.string())}};
    // The rest as one folder item on a DVD, with every empty folder and without the top
    // folder; then without empty folders and with the top folder.
    jobs[1].spec = {QStringLiteral("Road DVD with empty folders"),
                    job::DiscType::Dvd47,
                    emu::MediumKind::DvdR,
                    {QString::fromStdString(tree.tree.string())},
                    false,
                    true};
    jobs[2].spec = {QStringLiteral("Road DVD"),
                    job::DiscType::Dvd47,
                    emu::MediumKind::DvdR,
                    {QString::fromStdString(tree.tree.string())},
                    true,
                    false};
    for (RoadJob& job : jobs)
        job.expected = expectedFrom(fs::path(job.spec.items[0].toStdString()), rulesOf(job.spec));
    // The generator's own account agrees with the comparator's.
    for (const std::string& empty : tree.emptyFolders) {
        EXPECT_TRUE(jobs[1].expected.tree.count(empty + "/")) << empty;
        EXPECT_FALSE(jobs[2].expected.tree.count("Road tree/" + empty + "/")) << empty;
    }
    ASSERT_EQ(jobs[1].expected.unindexable.size(), tree.unindexable.size());

    backUpAll(jobs);
    for (const RoadJob& job : jobs)
        expectBackedUp(job);
    if (HasFatalFailure())
        return;

    // The CD job: one "Split or Skip?" question about the large file; its pieces name.001 to
    // name.003 in a folder named like the file, one on each disc.
    const BurntSet& cd = jobs[0].set;
    ASSERT_EQ(cd.splitQuestions.size(), 1u);
    EXPECT_EQ(cd.splitQuestions[0].sourcePath, tree.largeFile.string());
    EXPECT_NE(cd.splitQuestions[0].question.find("Road movie.bin"), std::string::npos)
        << cd.splitQuestions[0].question;
    EXPECT_EQ(cd.splitQuestions[0].size, kLargeFileBytes);
    EXPECT_EQ(cd.discs, 3);
    const QString piece = QStringLiteral("Road movie.bin/Road movie.bin.00%1");
    for (int disc = 1; disc <= 3; ++disc)
        EXPECT_TRUE(cd.verifyRows.contains(piece.arg(disc).section(u'/', 1) + "|PASS"))
            << linesText(cd.verifyRows);
    // The discs are read by an independent reader, which scripts/setup installs.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("isoinfo")).isEmpty())
        << "isoinfo (genisoimage) is not installed";
    ASSERT_EQ(cd.images.size(), 3u);
    for (int disc = 1; disc <= 3; ++disc) {
        const QString image = QString::fromStdString(cd.images.at(disc));
        const QStringList listing = testsupport::isoJolietPaths(image);
        EXPECT_TRUE(listing.contains(piece.arg(disc))) << linesText(listing);
        EXPECT_EQ(testsupport::isoVolumeId(image), QStringLiteral("BACKUP #%1").arg(disc));
    }
    // The name with a backslash was asked about (answered OK) in both DVD jobs.
    for (int j = 1; j <= 2; ++j) {
        ASSERT_EQ(jobs[j].set.unsupportedNames.size(), 1u);
        EXPECT_TRUE(QString::fromStdString(jobs[j].set.unsupportedNames[0])
                        .endsWith(QStringLiteral("back\\slash.txt")))
            << jobs[j].set.unsupportedNames[0];
    }
    // The DVD jobs: one disc each, no question about splitting; on the disc the names longer
    // than 107 characters are shortened, and the names that differ only in case stay apart.
    for (int j = 1; j <= 2; ++j) {
        const BurntSet& dvd = jobs[j].set;
        EXPECT_EQ(dvd.discs, 1);
        EXPECT_TRUE(dvd.splitQuestions.empty());
        ASSERT_EQ(dvd.images.size(), 1u);
        const QStringList listing =
            testsupport::isoJolietPaths(QString::fromStdString(dvd.images.begin()->second));
        static const QRegularExpression shortName(
            QStringLiteral("^A file at the bottom .*-\\d{6}-s back\\.txt$"));
        int shortened = 0;
        QSet<QString> caseNames; // as a file system that ignores case sees them
        for (const QString& path : listing) {
            const QString name = path.section(u'/', -1);
            EXPECT_LE(name.size(), 107) << path.toStdString();
            if (shortName.match(name).hasMatch())
                ++shortened;
            if (path.section(u'/', -2, -2) == QStringLiteral("Case") &&
                name.startsWith(QStringLiteral("report"), Qt::CaseInsensitive))
                caseNames.insert(name.toLower());
        }
        EXPECT_EQ(shortened, 1) << linesText(listing);
        EXPECT_EQ(caseNames.size(), 3) << linesText(listing);
    }

    restoreAll(jobs);
}

// Without a recorder: a backup over three emulated CDs with `discwright-emulator blank E cd-r`
// (and F) at each prompt, which keeps each written disc on the emulator's shelf, `eject` at the
// end, and the restore with Mendloft from the shelf, each disc it asks for put in with
// `discwright-emulator load`. The large file is sparse but for a mark every 64 MiB, so that
// three discs cost little and a piece out of place still shows.
TEST_F(Road, WithoutARecorderEveryDiscIsKeptOnTheShelfAndRestoredFromIt) {
    if (qEnvironmentVariableIsSet("SUITE_ROAD_TREE"))
        GTEST_SKIP() << "SUITE_ROAD_TREE names the tree: the road over it runs instead";
    const fs::path source = folders.work() / "Shelf source";
    fs::create_directories(source);
    constexpr std::uint64_t kMarkEvery = 64ull << 20;
    {
        std::ofstream movie(source / "Shelf movie.bin", std::ios::binary);
        for (std::uint64_t at = 0; at < 1'450'000'000; at += kMarkEvery) {
            movie.seekp(static_cast<std::streamoff>(at));
            movie << "mark at " << at;
        }
        movie.seekp(1'450'000'000 - 1);
        movie.put('\n');
    }
    std::ofstream(source / "Notes.txt") << "taken out onto the shelf\n";

    RoadJob job;
    job.spec = {QStringLiteral("Road shelf"),
                job::DiscType::Cd700,
                emu::MediumKind::CdR,
                {QString::fromStdString(source.string())}};
    job.expected = expectedFrom(source, rulesOf(job.spec));
    {
        RoadBackup backup(kitEmulator());
        job.set = backup.backUp(job.spec, folders.discs(job.folder()));
    }
    expectBackedUp(job);
    EXPECT_EQ(job.set.discs, 3);
    if (HasFatalFailure())
        return;

    // Each written disc went onto the shelf once, under its label; the blank left in F went.
    const QString listed = runEmulatorTool({QStringLiteral("discs")});
    EXPECT_EQ(listed.count(u'\n'), 3) << listed.toStdString();
    ASSERT_EQ(job.set.shelved.size(), 3) << linesText(job.set.shelved);
    for (int disc = 1; disc <= 3; ++disc) {
        const QString name = shelvedBackupDisc(disc);
        EXPECT_TRUE(job.set.shelved.contains(name)) << name.toStdString();
        EXPECT_TRUE(
            listed.contains(name + QStringLiteral(" - cd-r, appendable, 1 closed session(s)")))
            << listed.toStdString();
    }

    // The user puts each disc the kit asks for in from the shelf; one still in the other drive
    // goes back onto the shelf first, and one already where it is wanted stays.
    std::map<char, int> inDrive;
    const auto loadFromShelf = [&inDrive](char letter, int disc) {
        if (inDrive[letter] == disc)
            return;
        for (auto& [other, held] : inDrive)
            if (held == disc) {
                runEmulatorTool({QStringLiteral("eject"), QString(QChar(other))});
                held = 0;
            }
        runEmulatorTool({QStringLiteral("load"), QString(QChar(letter)), shelvedBackupDisc(disc)});
        inDrive[letter] = disc;
    };
    writeKitSettings(kitSettingsFile());
    const fs::path target = folders.target(job.folder(), "Mendloft");
    const KitRestoreRun run =
        restoreWithKit(runtimeFolder(), kitEmulator(), job.set, target, loadFromShelf);
    EXPECT_TRUE(run.finished);
    expectRestored(job, run.outcome, target);
}

// The road over the folder SUITE_ROAD_TREE names: one DVD job with the index.
TEST_F(Road, AGivenTreeIsBackedUpVerifiedAndRestoredByBothPrograms) {
    const QString given = qEnvironmentVariable("SUITE_ROAD_TREE");
    if (given.isEmpty())
        GTEST_SKIP() << "SUITE_ROAD_TREE is not set";
    ASSERT_TRUE(fs::is_directory(given.toStdString())) << given.toStdString();

    std::vector<RoadJob> jobs(1);
    jobs[0].spec = {QStringLiteral("Road given tree"),
                    job::DiscType::Dvd47,
                    emu::MediumKind::DvdR,
                    {given},
                    true,
                    true};
    jobs[0].expected = expectedFrom(given.toStdString(), rulesOf(jobs[0].spec));

    backUpAll(jobs);
    // The planner refuses a tree beyond its limits: the road says so and stops.
    if (jobs[0].set.discs == 0 || jobs[0].set.rows.isEmpty()) {
        const ExpectedRestore& tree = jobs[0].expected;
        if (tree.entries > 1'000'000 || tree.bytes > 100 * kDvdBytes)
            GTEST_SKIP() << "The planner refuses a tree beyond 100 discs or 1,000,000 entries ("
                         << tree.entries << " entries, " << tree.bytes << " bytes):\n"
                         << linesText(jobs[0].set.events);
        FAIL() << "nothing was backed up:\n" << linesText(jobs[0].set.events);
    }
    expectBackedUp(jobs[0]);
    if (HasFailure())
        return;
    restoreAll(jobs);
}

} // namespace
} // namespace roadtest
