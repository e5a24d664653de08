// The backup action over the real engine library with emulated recorders on virtual time, the
// load-disc dialog answered by a user who loads emulated discs, and the written discs read
// back by the program's disc reader and by bsdtar.

#include "BackupRig.h"
#include "core/testing/ContextPaths.h"

#include "core/files/DriveInfo.h"
#include "core/files/FileHelpers.h"
#include "core/records/RecentBackupRecord.h"
#include "core/testing/QtPrinters.h"
#include "job/EstimateController.h"
#include "tests/job/DecoyedRows.h"
#include "tests/support/IsoInfo.h"
#include "tests/support/JolietRecordDamage.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/SourceFaultSeam.h"
#include "tests/support/SqliteFileFaults.h"

#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

namespace drivestest {
namespace {

using emu::MediumKind;

class EmulatedBackup : public BackupRig {
protected:
    // A sparse file of `bytes` bytes with distinct marks at the given offsets, so that pieces
    // joined in the wrong order or cut wrongly give another digest.
    std::string sparseWithMarks(const std::string& name, std::int64_t bytes,
                                std::initializer_list<std::int64_t> marks) {
        const std::string file = write(name, "");
        std::filesystem::resize_file(file, static_cast<std::uintmax_t>(bytes));
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        int n = 0;
        for (std::int64_t at : marks) {
            out.seekp(at);
            out << "mark " << ++n << " at " << at;
        }
        return file;
    }

    // The SHA-256 digest that a shell pipeline's output has.
    static QString sha256Of(const QString& pipeline) {
        QProcess shell;
        shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), pipeline + QStringLiteral(" | sha256sum")});
        shell.waitForFinished(120'000);
        return QString::fromLatin1(shell.readAllStandardOutput()).section(u' ', 0, 0);
    }

    // An ISO 9660 image of a small tree made by genisoimage ("old.txt" and the files of
    // `more`), with a UDF bridge when asked.
    QString isoImage(const std::string& name, bool udf, const std::vector<std::string>& more = {}) {
        const auto tree = dir / (name + "-tree");
        std::filesystem::create_directories(tree);
        std::ofstream(tree / "old.txt") << "old";
        for (const std::string& file : more)
            std::ofstream(tree / file) << file;
        const QString image = path(name + ".iso");
        QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-J"), QStringLiteral("-o"),
                              image};
        if (udf)
            arguments << QStringLiteral("-udf");
        arguments << QString::fromStdString(tree.string());
        EXPECT_EQ(QProcess::execute(QStringLiteral("genisoimage"), arguments), 0);
        return image;
    }

    // A CD-R that holds the image as its one closed session and takes further sessions.
    void insertSessionDisc(char letter, const QString& image) {
        emu::MediumState disc = emu::MediumState::blank(MediumKind::CdR);
        disc.addClosedSession(
            static_cast<std::uint32_t>(std::filesystem::file_size(image.toStdString()) / 2048));
        drive(letter)->insert(disc, std::filesystem::path(image.toStdString()));
    }

    static bool haveTools() {
        for (const char* tool : {"bsdtar", "isoinfo", "sha256sum", "genisoimage"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return false;
        return true;
    }
};

TEST_F(EmulatedBackup, AOneDiscBackupIsWrittenVerifiedAndRecorded) {
    write("a.txt", "alpha");
    write("sub/b.txt", std::string(5000, 'b'));
    jobOf();
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    const QStringList rows = backupRows();
    ASSERT_EQ(rows.size(), 1) << events().join(u'\n').toStdString();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|Backup|Nightly|Backup #1|CD-R 700MB|Success.")))
        << rows[0].toStdString();
    // The progress timer's lines depend on how many of its ticks the burn lasts.
    QStringList lines = events();
    lines.removeIf([](const QString& line) {
        return line == QStringLiteral("Setting up disc track...") ||
               line == QStringLiteral("Start writing data to disc...") ||
               line == QStringLiteral("Closing session...");
    });
    EXPECT_EQ(lines.join(u'\n'),
              QStringList({"Start backup action.", "Collecting backup data information...",
                           "?Full backup:  2 files", "?Total size:  5 KB",
                           "?Disc required:  CD 700MB  x 1", "?Burn backup index:  YES",
                           "Ask for loading disc...", "Select drive (E:) to burn backup disc #1",
                           "Checking disc in drive (E:)...", "Disc type:  CD-R 700MB",
                           "Burning backup disc #1...", "Collecting disc track information...",
                           "Drive speed set to:  48x (8,400 KB/s)", "Allocating data buffer...",
                           "Verifying backup files...", "Success.",
                           "Disc free space remaining:  680.3 MB", "Backup action finished."})
                  .join(u'\n'));
    const QString index = QString::fromStdString(module.plan.rows[0].name);
    EXPECT_EQ(report(1), QStringList({index + "|PASS", "a.txt|PASS", "b.txt|PASS"}));
    EXPECT_EQ(discRecords.dataRows(), 1);
    ASSERT_EQ(recentBackups.dataRows(), 1);
    const core::RecentBackupRecord& record = recentBackups.row(1);
    EXPECT_EQ(QStringList({record.backupJob, record.files, record.size, record.discType,
                           record.discs, record.note}),
              QStringList({"Nightly", "2", "5 KB", "CD 700MB", "1", "Full backup."}));
    EXPECT_EQ(sound.plays, 1);
    EXPECT_TRUE(drive('E')->snapshot().state.trayOpen);
    EXPECT_FALSE(drive('E')->snapshot().state.locked);
    EXPECT_TRUE(view.wizardButtonsVisible[core::ActionPage::Backup]);
    EXPECT_FALSE(view.progressVisible[core::ActionPage::Backup]);
    EXPECT_FALSE(state.gate.taskInProgress || state.gate.actionBusy);
}

// A differential backup on three CDs with a file split over all of them, written out of order
// on two recorders: disc 3 first, then discs 1 and 2 in one pass. The backup is finished only
// once all three are written, and the split file loses its archive state only then; each disc
// is an ISO image that an independent reader extracts, and the pieces joined give the file.
TEST_F(EmulatedBackup, AFileSplitOverThreeDiscsWrittenOutOfOrderReadsBackWhole) {
    if (!haveTools())
        GTEST_SKIP() << "bsdtar, isoinfo or sha256sum is not installed";
    configure(1, {u'E', u'F'});
    state.context.editDevices().severalErrorMax = 3;
    write("a.txt", "alpha");
    const std::int64_t bigSize = 1'450'000'000;
    const std::string big = sparseWithMarks(
        "big.bin", bigSize, {0, 703'000'000, 703'500'000, 1'406'000'000, bigSize - 20});
    jobOf([](job::JobOptions& options) {
        options.splitAndSpan = true;
        options.backupType = job::BackupType::Differential;
    });
    const auto archived = [this](const std::string& file) {
        return archive.hasArchiveAttribute(QString::fromStdString(file));
    };
    const std::string a = (source / "a.txt").string();

    QString noteAfterFirstBatch;
    bool bigArchivedAfterFirstBatch = false;
    dialog.script = {
        load({{'E', blank(MediumKind::CdR)}}, 3),
        [&](drives::LoadDiscController& prompt) {
            noteAfterFirstBatch = recentBackups.row(1).note;
            // The last piece passed, the first two are still to be written.
            bigArchivedAfterFirstBatch = archived(big);
            keepDisc('E', "disc3");
            load({{'E', blank(MediumKind::CdR)}, {'F', blank(MediumKind::CdR)}})(prompt);
        },
    };
    pressBackup();

    const job::DiscPlan& plan = module.plan;
    ASSERT_EQ(plan.discCount, 3);
    ASSERT_EQ(plan.splitSources, 1);
    const QStringList rows = backupRows();
    ASSERT_EQ(rows.size(), 3) << events().join(u'\n').toStdString();
    const QStringList expected = {"E:|Backup|Nightly|Backup #3|CD-R 700MB|Success.",
                                  "E:|Backup|Nightly|Backup #1|CD-R 700MB|Success.",
                                  "F:|Backup|Nightly|Backup #2|CD-R 700MB|Success."};
    for (int i = 0; i < 3; ++i) {
        const QStringList cells = rows[i].split(u'|');
        EXPECT_EQ(
            QStringList({cells[0], cells[3], cells[4], cells[5], cells[6], cells[7]}).join(u'|'),
            expected[i]);
    }
    EXPECT_EQ(discRecords.dataRows(), 3);
    // The second prompt offered disc 1, the lowest not written.
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[1].fromDisc, 1);
    EXPECT_EQ(noteAfterFirstBatch, core::kNoteUncompleted);
    EXPECT_TRUE(bigArchivedAfterFirstBatch);
    EXPECT_FALSE(archived(big));
    EXPECT_FALSE(archived(a));
    ASSERT_EQ(recentBackups.dataRows(), 1);
    EXPECT_EQ(recentBackups.row(1).note, QStringLiteral("Differential backup."));
    EXPECT_EQ(recentBackups.row(1).discs, QStringLiteral("3"));
    EXPECT_EQ(events().count(QStringLiteral("Backup action finished.")), 1);
    EXPECT_EQ(events().last(), QStringLiteral("Backup action finished."));

    // The reports: the index and a.txt on disc 1, a piece on every disc.
    const QString index = QString::fromStdString(plan.rows[0].name);
    EXPECT_EQ(report(1), QStringList{"big.bin.003|PASS"});
    EXPECT_EQ(report(2), QStringList({index + "|PASS", "a.txt|PASS", "big.bin.001|PASS"}));
    EXPECT_EQ(report(3), QStringList{"big.bin.002|PASS"});

    const auto disc1 = keepDisc('E', "disc1");
    const auto disc2 = keepDisc('F', "disc2");
    const auto image = [&](const std::filesystem::path& prefix) {
        return QString::fromStdString(prefix.string()) + QStringLiteral(".img");
    };
    EXPECT_EQ(testsupport::isoVolumeId(image(disc1)), QStringLiteral("BACKUP #1"));
    EXPECT_EQ(testsupport::isoVolumeId(image(disc2)), QStringLiteral("BACKUP #2"));
    EXPECT_EQ(testsupport::isoVolumeId(image(dir / "disc3")), QStringLiteral("BACKUP #3"));
    const QString piece = QStringLiteral("Data/big.bin/big.bin.00");
    const QString joined = QStringLiteral("{ bsdtar -xOf '%1' '%2' && bsdtar -xOf '%3' '%4' && "
                                          "bsdtar -xOf '%5' '%6'; }")
                               .arg(image(disc1), piece + u'1', image(disc2), piece + u'2',
                                    image(dir / "disc3"), piece + u'3');
    const QString original = sha256Of(QStringLiteral("cat '%1'").arg(QString::fromStdString(big)));
    EXPECT_EQ(original.size(), 64);
    EXPECT_EQ(sha256Of(joined), original);
    EXPECT_EQ(sha256Of(QStringLiteral("bsdtar -xOf '%1' Data/a.txt").arg(image(disc1))),
              sha256Of(QStringLiteral("printf alpha")));

    // Backup again after the finished run: the same plan from disc 1, without a collection;
    // the prompt cancelled writes no record.
    dialog.script.clear();
    pressBackup();
    EXPECT_EQ(planner.runs, 1);
    ASSERT_EQ(dialog.shown.size(), 3u);
    EXPECT_EQ(dialog.shown[2].fromDisc, 1);
    EXPECT_EQ(recentBackups.dataRows(), 1);
    EXPECT_EQ(events().mid(events().size() - 2),
              QStringList({"Action stop by user.", "Action stop by user."}));
}

// Failed discs: the next ready drive writes the same number again; the maximum of the
// several-drives and autoloader modes ends the backup, single-drive mode goes on asking.
TEST_F(EmulatedBackup, FailedDiscsCountAgainstTheMaximumOfTheDeviceMode) {
    write("a.txt", "alpha");
    jobOf();
    const auto faultyCdR = [this](char letter) {
        drive(letter)->insert(blank(MediumKind::CdR));
        emu::FaultRule rule;
        rule.opcode = 0x2A; // WRITE(10)
        rule.count = 0;
        drive(letter)->addFault(rule);
    };
    struct Case {
        const char* name;
        int mode;
        core::RecorderSet recorders;
        int prompts; // answered with faulty discs; the next one is cancelled
        QStringList failedDrives;
        QString stopLine;
    };
    const Case cases[] = {
        {"several drives, maximum 2",
         1,
         {u'E', u'F'},
         1,
         {"E:", "F:"},
         "*Action stop: Disc burning error counted 2."},
        {"autoloader, maximum 1",
         2,
         {u'E'},
         1,
         {"E:"},
         "*Action stop: Disc burning error counted 1."},
        {"single drive, no maximum", 0, {u'E'}, 3, {"E:", "E:", "E:"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.mode, c.recorders);
        state.context.editDevices().severalErrorMax = 2;
        state.context.editDevices().autoloaderErrorMax = 1;
        grids.output(core::ActionPage::Backup).clear();
        const qsizetype before = events().size();
        dialog.shown.clear();
        for (int i = 0; i < c.prompts; ++i)
            dialog.script.push_back(loadWith([&] {
                for (const core::Recorder& recorder : c.recorders)
                    faultyCdR(recorder.letter.toLatin1());
            }));
        pressBackup();
        QStringList drives;
        for (const QString& row : backupRows()) {
            drives << row.section(u'|', 0, 0);
            EXPECT_TRUE(row.contains(QStringLiteral("|Backup #1|CD-R 700MB|Error: ")))
                << row.toStdString();
            // The engine's own cause: the drive's write error (sense 3/0C/00).
            EXPECT_EQ(row.section(u'|', 7), QStringLiteral("Error: Hardware error 3072."));
        }
        EXPECT_EQ(drives, c.failedDrives);
        const QStringList lines = events().mid(before);
        EXPECT_EQ(lines.count(QStringLiteral("Select drive (F:) to burn backup disc #1")),
                  c.mode == 1 ? 1 : 0);
        EXPECT_EQ(lines.filter(QStringLiteral("*Action stop")),
                  c.stopLine.isEmpty() ? QStringList{} : QStringList{c.stopLine});
        EXPECT_EQ(backup.lastActionRun()->failedDiscs(), c.failedDrives.size());
        EXPECT_EQ(int(dialog.shown.size()), c.stopLine.isEmpty() ? c.prompts + 1 : c.prompts);
        EXPECT_EQ(recentBackups.row(1).note, core::kNoteUncompleted);
        // Non-zero only when the maximum ended the backup.
        EXPECT_EQ(backup.lastActionRun()->stepEnd(),
                  c.stopLine.isEmpty() ? core::StepEnd::Succeeded : core::StepEnd::ProgramFailed);
        for (const core::Recorder& recorder : c.recorders) {
            EXPECT_TRUE(drive(recorder.letter.toLatin1())->snapshot().state.trayOpen);
            drive(recorder.letter.toLatin1())->clearFaults();
        }
    }
}

// A stop ends the disc it comes in: before the disc is looked at without a row; during the
// erase, which runs to its end, and during the burn with a row, its report and record, but
// no event line and no failed-disc count.
TEST_F(EmulatedBackup, AStopEndsTheDiscAtEachStep) {
    write("a.txt", "alpha");
    jobOf([](job::JobOptions& options) { options.autoErase = true; });
    struct Case {
        const char* at;
        bool rewritable;
        bool row;
    };
    const Case cases[] = {
        {"Checking disc in drive (E:)...", false, false},
        {"Quick erase non-empty rewritable disc...", true, true},
        {"Disc type:  CD-R 700MB", false, true},
        {"Allocating data buffer...", false, true},
    };
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const QString at = QString::fromLatin1(c.at);
        pump.onPass = [this, at](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (events().endsWith(at))
                core::RunningAction::requestStop(); // the Stop button
        };
        dialog.script = {loadWith([&] {
            if (c.rewritable) {
                emu::MediumState disc = emu::MediumState::blank(MediumKind::CdRw);
                disc.addClosedSession(1000);
                drive('E')->insert(disc);
            } else {
                drive('E')->insert(blank(MediumKind::CdR));
            }
        })};
        const qsizetype before = events().size();
        pressBackup();
        const QStringList lines = events().mid(before);
        if (c.row)
            ++rows;
        ASSERT_EQ(backupRows().size(), rows);
        if (c.row) {
            EXPECT_TRUE(backupRows().last().endsWith(QStringLiteral("|Action stop by user.")));
            EXPECT_TRUE(report(rows).isEmpty());
        }
        EXPECT_EQ(discRecords.dataRows(), rows);
        EXPECT_EQ(lines.filter(QStringLiteral("Quick erase successfully.")), QStringList{});
        EXPECT_EQ(lines.last(), QStringLiteral("Action stop by user."));
        EXPECT_EQ(lines.count(QStringLiteral("Action stop by user.")), 1)
            << lines.join(u'\n').toStdString();
        EXPECT_EQ(backup.lastActionRun()->failedDiscs(), 0);
        EXPECT_EQ(recentBackups.row(1).note, core::kNoteUncompleted);
        EXPECT_EQ(drive('E')->snapshot().state.trayOpen, c.row);
        if (c.rewritable) {
            drive('E')->closeTray();
            EXPECT_TRUE(drive('E')->snapshot().medium->sessions().empty()) << "erased to its end";
        }
    }
}

// What a one-disc plan does with the disc it finds, by the disc's kind and content and the
// job's options: every disc is ejected however it ended.
TEST_F(EmulatedBackup, TheDiscInTheDriveDecidesHowItIsPreparedOrWhyItFails) {
    if (!haveTools())
        GTEST_SKIP() << "genisoimage is not installed";
    write("a.txt", "alpha");
    jobOf();
    const QString udfImage = isoImage("udf", true);
    const QString cdfsImage = isoImage("cdfs", false);
    const auto withData = [](MediumKind kind) {
        emu::MediumState disc = emu::MediumState::blank(kind);
        disc.addClosedSession(1000);
        return disc;
    };
    struct Case {
        const char* name;
        std::function<void()> putIn;
        std::function<void(job::JobOptions&)> options;
        QString type;
        QString note;
        QStringList lines; // in this order among the disc's lines
    };
    const Case cases[] = {
        {"blank DVD-RAM",
         [&] { drive('E')->insert(blank(MediumKind::DvdRam)); },
         [](job::JobOptions& o) { o.finalizeDisc = true; },
         "DVD-RAM 4.7GB",
         "Success.",
         {"Burning backup disc #1...", "Verifying backup files...", "Success."}},
        {"CD-RW with data, auto-erase",
         [&] { drive('E')->insert(withData(MediumKind::CdRw)); },
         [](job::JobOptions& o) { o.autoErase = true; },
         "CD-RW 700MB",
         "Success.",
         {"Quick erase non-empty rewritable disc...", "Quick erase successfully.",
          "Burning backup disc #1...", "Success."}},
        {"unformatted DVD+RW",
         [&] { drive('E')->insert(emu::MediumSource::blank(MediumKind::DvdPlusRw, false)); },
         {},
         "DVD+RW 4.7GB",
         "Success.",
         {"Format disc...", "Disc formatted successfully.", "Burning backup disc #1...",
          "Reset disc for verifying backup files...", "Verifying backup files...", "Success."}},
        {"CD-RW whose erase fails",
         [&] {
             drive('E')->insert(withData(MediumKind::CdRw));
             emu::FaultRule rule;
             rule.opcode = 0xA1; // BLANK
             drive('E')->addFault(rule);
         },
         [](job::JobOptions& o) { o.autoErase = true; },
         "CD-RW 700MB",
         "Error: Disc erasing failed.",
         {"Quick erase non-empty rewritable disc...", "*Error: Disc erasing failed."}},
        {"sequential DVD-RW with data, appended to",
         [&] { drive('E')->insert(withData(MediumKind::DvdRw)); },
         {},
         "DVD-RW 4.7GB",
         "Error: The disc in drive E: is a sequential DVD-RW that holds data; it takes no "
         "further session.",
         {"*Error: The disc in drive E: is a sequential DVD-RW that holds data; it takes no "
          "further session."}},
        {"UDF disc appended to",
         [&] { insertSessionDisc('E', udfImage); },
         {},
         "CD-R 700MB",
         "Error: Disc file system incompatible.",
         {"*Error: Disc file system incompatible."}},
        {"CD-R with data and the UDF option",
         [&] { insertSessionDisc('E', cdfsImage); },
         [](job::JobOptions& o) { o.fileSystem = job::FileSystemChoice::Udf150; },
         "CD-R 700MB",
         "Error: Disc is not empty.",
         {"*Error: Disc is not empty."}},
        // 4,000 sectors: less than the plan's disc, which counts on a CD's standard capacity.
        {"CD-R smaller than a standard CD",
         [&] { drive('E')->insert(emu::MediumState::blank(MediumKind::CdR, false, 4000)); },
         {},
         "CD-R 700MB",
         "Error: Wrong disc type.",
         {"Disc type:  CD-R 700MB", "*Error: Wrong disc type."}},
    };
    const job::JobOptions plain = module.job.options();
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job::JobOptions options = plain;
        if (c.options)
            c.options(options);
        module.job.setOptions(options);
        dialog.script = {loadWith(c.putIn)};
        const qsizetype before = events().size();
        pressBackup();
        ASSERT_EQ(backupRows().size(), ++rows);
        EXPECT_EQ(backupRows().last().section(u'|', 6), c.type + u'|' + c.note);
        const QStringList lines = events().mid(before);
        qsizetype at = 0;
        for (const QString& line : c.lines) {
            const qsizetype found = lines.indexOf(line, at);
            EXPECT_GE(found, 0) << line.toStdString() << " in\n" << lines.join(u'\n').toStdString();
            at = std::max(at, found + 1);
        }
        EXPECT_EQ(lines.filter(QStringLiteral("Data buffer")), QStringList{});
        EXPECT_TRUE(drive('E')->snapshot().state.trayOpen);
        EXPECT_FALSE(drive('E')->snapshot().state.locked);
        drive('E')->clearFaults();
    }
}

// An autoloader's changer loads its next disc when the prompt closes the tray: a disc that
// fails is followed by the next one of the stack.
TEST_F(EmulatedBackup, TheAutoloaderWritesTheNextDiscOfItsStackAfterOneFailed) {
    if (!haveTools())
        GTEST_SKIP() << "genisoimage is not installed";
    configure(2, {u'E'});
    state.context.editDevices().autoloaderErrorMax = 2;
    write("a.txt", "alpha");
    jobOf([](job::JobOptions& o) { o.fileSystem = job::FileSystemChoice::Udf150; });
    insertSessionDisc('E', isoImage("used", false));
    drive('E')->queueMedium(blank(MediumKind::CdR));
    dialog.script = {drives::ScriptedLoadDiscDialog::pressOk(),
                     drives::ScriptedLoadDiscDialog::pressOk()};
    pressBackup();
    const QStringList rows = backupRows();
    ASSERT_EQ(rows.size(), 2) << events().join(u'\n').toStdString();
    EXPECT_TRUE(
        rows[0].endsWith(QStringLiteral("|Backup #1|CD-R 700MB|Error: Disc is not empty.")));
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|Backup #1|CD-R 700MB|Success.")));
    EXPECT_EQ(backup.lastActionRun()->failedDiscs(), 1);
    EXPECT_EQ(events().last(), QStringLiteral("Backup action finished."));
    EXPECT_EQ(recentBackups.row(1).note, QStringLiteral("Full backup."));
}

// A one-disc plan with the Joliet option goes onto a disc that holds an ISO 9660 session: the
// earlier session is imported and the new one holds both, read afresh after the burn.
TEST_F(EmulatedBackup, AOneDiscJolietPlanIsAppendedToACdfsDiscAsANewSession) {
    if (!haveTools())
        GTEST_SKIP() << "genisoimage is not installed";
    write("a.txt", "alpha");
    jobOf();
    const QString image = isoImage("earlier", false);
    // The disc was looked at before it took the new session.
    insertSessionDisc('E', image);
    const std::optional<core::VolumeInfo> volume = discReader->volumeInfo(u'E');
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->fileSystem, QStringLiteral("CDFS"));
    dialog.script = {drives::ScriptedLoadDiscDialog::pressOk()};
    pressBackup();
    ASSERT_EQ(backupRows().size(), 1);
    EXPECT_TRUE(backupRows()[0].endsWith(QStringLiteral("|CD-R 700MB|Success.")));
    const QStringList lines =
        events().mid(events().indexOf(QStringLiteral("Disc type:  CD-R 700MB")));
    EXPECT_EQ(lines.mid(0, 4),
              QStringList({"Disc type:  CD-R 700MB", "Importing previous sessions in disc...",
                           "Sessions imported successfully.", "Burning backup disc #1..."}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Reset disc for verifying backup files...")));
    EXPECT_EQ(report(1).filter(QStringLiteral("|PASS")).size(), 2)
        << report(1).join(u' ').toStdString();
    drive('E')->closeTray();
    EXPECT_EQ(drive('E')->snapshot().medium->sessions().size(), 2u);
    discReader->forgetVolume(u'E');
    EXPECT_TRUE(discReader->entry(u'E', QStringLiteral("\\old.txt")));
    EXPECT_TRUE(discReader->entry(u'E', QStringLiteral("\\Data\\a.txt")));
}

// The earlier session of the disc holds a file record that claims 671,088,740 bytes, past the
// disc's end: the import leaves it out and says so, and the appended disc reads back whole, the
// new backup and its index found by the program's reader and the session listed by isoinfo.
TEST_F(EmulatedBackup, AnEarlierRecordRunningPastTheDiscIsLeftOutAndTheDiscReadsBackWhole) {
    if (!haveTools())
        GTEST_SKIP() << "genisoimage is not installed";
    write("a.txt", "alpha");
    jobOf();
    const QString image = isoImage("earlier", false, {"bad.txt"});
    ASSERT_TRUE(
        testsupport::setJolietDataLength(image.toStdString(), 0, {u"bad.txt"}, 671'088'740));
    insertSessionDisc('E', image);
    dialog.script = {drives::ScriptedLoadDiscDialog::pressOk()};
    pressBackup();
    ASSERT_EQ(backupRows().size(), 1) << events().join(u'\n').toStdString();
    EXPECT_TRUE(backupRows()[0].endsWith(QStringLiteral("|CD-R 700MB|Success.")))
        << backupRows()[0].toStdString();
    const QStringList lines =
        events().mid(events().indexOf(QStringLiteral("Importing previous sessions in disc...")));
    EXPECT_EQ(lines.mid(0, 4), QStringList({"Importing previous sessions in disc...",
                                            "Sessions imported successfully.",
                                            "*Damaged entry left out of the imported session.",
                                            "Burning backup disc #1..."}));

    drive('E')->closeTray();
    const std::vector<emu::SessionExtent> sessions = drive('E')->snapshot().medium->sessions();
    ASSERT_EQ(sessions.size(), 2u);
    discReader->forgetVolume(u'E');
    const QString index = QString::fromStdString(module.plan.rows[0].name);
    for (const QString& file : {QStringLiteral("old.txt"), QStringLiteral("Data\\a.txt"), index})
        EXPECT_TRUE(discReader->entry(u'E', u'\\' + file)) << file.toStdString();
    EXPECT_FALSE(discReader->entry(u'E', QStringLiteral("\\bad.txt")));
    const QString disc = QString::fromStdString(keepDisc('E', "appended").string()) + ".img";
    QStringList listed = testsupport::isoJolietPaths(disc, sessions.back().start);
    QStringList wanted{"Data", "Data/a.txt", index, "old.txt"};
    listed.sort();
    wanted.sort();
    EXPECT_EQ(listed, wanted);
}

// The job asks for the restore kit's installer, which is not in the program's resource folder:
// the plan report says that disc 1 goes without it before anything is burnt, and it does.
TEST_F(EmulatedBackup, APlanWithoutTheTickedInstallerSaysSoAndBurnsWithoutIt) {
    write("a.txt", "alpha");
    jobOf([](job::JobOptions& options) { options.burnMendloft = true; });
    const auto resources = dir / "resources";
    std::filesystem::create_directories(resources);
    core::setContextPath(state.context, &core::ProgramPaths::resourceFolder,
                         QString::fromStdString(resources.string()));
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    ASSERT_EQ(backupRows().size(), 1) << events().join(u'\n').toStdString();
    EXPECT_TRUE(backupRows()[0].endsWith(QStringLiteral("|CD-R 700MB|Success.")));
    const QStringList lines = eventsFrom(QStringLiteral("?Burn backup index:  YES"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("*Burn Mendloft Installer:  NO, the installer \"") +
                            state.context.resourceFolder() +
                            QStringLiteral("/_Mendloft_Installer.exe\" is missing and will not "
                                           "be written."));
    EXPECT_EQ(lines[2], QStringLiteral("Ask for loading disc..."));
    const QString index = QString::fromStdString(module.plan.rows[0].name);
    EXPECT_EQ(report(1), QStringList({index + "|PASS", "a.txt|PASS"}));
}

// A source the engine cannot read while skipping such files is written as zeros: its row
// fails, the disc's note counts it, and a differential backup keeps its archive state.
TEST_F(EmulatedBackup, AnUnreadableSourceFailsItsRowAndKeepsItsArchiveState) {
    if (!testsupport::kSourceFaultSeam)
        GTEST_SKIP() << testsupport::kWithoutSourceFaultSeam;
    write("a.txt", "alpha");
    const std::string locked = write("c.txt", std::string(3000, 'c'));
    core::ScopedEnvironment faults("DISCWRIGHT_TEST_SOURCE_FAULTS",
                                   QByteArray("open ") + QByteArray::fromStdString(locked));
    jobOf([](job::JobOptions& o) {
        o.backupType = job::BackupType::Differential;
        o.skipError = true;
    });
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    ASSERT_EQ(backupRows().size(), 1) << events().join(u'\n').toStdString();
    EXPECT_TRUE(backupRows()[0].endsWith(QStringLiteral("|CD-R 700MB|1 backup file error.")))
        << backupRows()[0].toStdString();
    EXPECT_TRUE(events().contains(QStringLiteral("1 backup file error.")));
    const QStringList rows = report(1);
    EXPECT_TRUE(rows.contains(QStringLiteral("c.txt|Backup failed")))
        << rows.join(u' ').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("a.txt|PASS")));
    EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(locked)));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString((source / "a.txt").string())));
    // The disc counts as written: the backup is finished.
    EXPECT_EQ(recentBackups.row(1).note, QStringLiteral("Differential backup."));
}

// A differential backup clears the archive state of the sources it wrote exactly as they are
// named, a trailing blank included; the next run after a change writes only the changed file.
TEST_F(EmulatedBackup, ADifferentialRunAfterAChangeWritesOnlyTheChangedFile) {
    const std::string a = write("a.txt", "alpha");
    const std::string blankEnd = write("b.txt ", "bravo");
    jobOf([](job::JobOptions& o) { o.backupType = job::BackupType::Differential; });
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    EXPECT_TRUE(events().contains(QStringLiteral("?Differential backup:  2 files")));
    EXPECT_TRUE(report(1).contains(QStringLiteral("b.txt |PASS")))
        << report(1).join(u',').toStdString();
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(a)));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(blankEnd)));

    write("a.txt", "alpha, changed");
    std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) +
                                            std::chrono::seconds(10));
    backup.forgetCollection(); // the wizard stepped back and forth
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    EXPECT_TRUE(events().contains(QStringLiteral("?Differential backup:  1 file")));
    const QString index = QString::fromStdString(module.plan.rows[0].name);
    EXPECT_EQ(report(2), QStringList({index + "|PASS", "a.txt|PASS"}));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(a)));
    EXPECT_EQ(recentBackups.dataRows(), 2);
}

// The differential backup marks damaged while the program runs, met by the collection's
// look-ups (pages overwritten under the store) or by a disc's commit (an I/O error): the store
// is set aside and said once, the disc's events say that its marks could not be kept, and the
// run goes on as without a store: a collection that met the damage after it had left out
// unchanged files is made again and takes every file, as does every later one, whose estimate
// says so.
TEST_F(EmulatedBackup, AStoreDamagedDuringTheRunIsSetAsideSaidOnceAndEveryFileTakenAfter) {
    const std::string a = write("a.txt", "alpha"); // backed up before
    const std::string b = write("b.txt", "bravo"); // new
    const auto later = dir / "later";
    std::filesystem::create_directories(later);
    const std::string c = (later / "c.txt").string(); // backed up before, in the job's second item
    std::ofstream(c) << "charlie";
    jobOf([](job::JobOptions& o) { o.backupType = job::BackupType::Differential; });
    module.job.contents().append(job::fillNewItemRow(job::ItemKind::Folder, QStringLiteral("later"),
                                                     QString::fromStdString(later.string()),
                                                     *discReader));
    // Records enough to outgrow a small page cache, named before and after c.txt, so that its
    // look-up reads its page from the file while those of the first item find theirs cached.
    std::vector<std::string> filler;
    for (const char* folder : {"filler", "zfiller"}) {
        std::filesystem::create_directories(dir / folder);
        for (int n = 0; n < 1500; ++n) {
            filler.push_back((dir / folder / ("file" + std::to_string(n))).string());
            std::ofstream(filler.back()) << n;
        }
    }
    const QString notKept = QStringLiteral(
        "*The differential backup marks of backup disc #1 could not be kept: the next "
        "differential backup takes its files again.");
    const auto archived = [this](const std::string& file) {
        return archive.hasArchiveAttribute(QString::fromStdString(file));
    };

    struct Case {
        const char* name;
        bool atCommit;
        QString problem;
        QString collected; // the backup's count
    };
    const Case cases[] = {
        {"look-ups meet overwritten pages", false, "database disk image is malformed",
         "?Differential backup:  3 files"},
        {"a commit meets an I/O error", true, "disk I/O error", "?Differential backup:  1 file"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testsupport::SqliteFileFaults faults;
        // A store that knows a.txt and c.txt as backed up, opened anew as at a start.
        reopenArchive();
        for (const std::string& file : filler)
            archive.clearArchiveAttribute(QString::fromStdString(file));
        archive.clearArchiveAttribute(QString::fromStdString(a));
        archive.clearArchiveAttribute(QString::fromStdString(c));
        ASSERT_TRUE(archive.commit());
        reopenArchive(k.atCommit ? core::ArchiveState::kCacheKiB : 40);
        ASSERT_EQ(archive.opening(), core::ArchiveStateOpening::Opened);
        ASSERT_FALSE(archived(a)); // its page is in the cache now
        const QString store = path("Archive.db");
        if (!k.atCommit) {
            QFile file(store);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(4096));
            file.write(QByteArray(static_cast<int>(file.size()) - 4096, 'Z'));
        }
        const std::size_t said = prompt.requests().size();
        const int row = static_cast<int>(backupRows().size()) + 1;
        backup.forgetCollection();
        std::size_t saidBeforeTheBurn = 0;
        dialog.script = {[&](drives::LoadDiscController& loadPrompt) {
            saidBeforeTheBurn = prompt.requests().size() - said;
            if (k.atCommit)
                faults.failWrites(QFile::encodeName(store + QStringLiteral("-wal")).toStdString());
            load({{'E', blank(MediumKind::CdR)}})(loadPrompt);
        }};
        pressBackup();

        ASSERT_EQ(backupRows().size(), row) << events().join(u'\n').toStdString();
        EXPECT_TRUE(backupRows()[row - 1].endsWith(QStringLiteral("|CD-R 700MB|Success.")));
        const QStringList lines = eventsFrom(QStringLiteral("Start backup action."));
        EXPECT_TRUE(lines.contains(k.collected)) << lines.join(u'\n').toStdString();
        EXPECT_EQ(eventsFrom(QStringLiteral("Verifying backup files...")).mid(0, 3),
                  QStringList({QStringLiteral("Verifying backup files..."), notKept,
                               QStringLiteral("Success.")}));
        EXPECT_TRUE(archive.damagedSinceOpened());
        EXPECT_FALSE(archive.isOpen());
        ASSERT_EQ(prompt.requests().size(), said + 1) << "said once";
        // When the collection that met it ended, or when the backup did.
        EXPECT_EQ(saidBeforeTheBurn, k.atCommit ? 0u : 1u);
        EXPECT_TRUE(prompt.requests().back().text.startsWith(
            QStringLiteral("The differential backup marks file cannot be read (") + k.problem +
            QStringLiteral("). It was renamed to \"") + store + QStringLiteral(".damaged-")))
            << prompt.requests().back().text.toStdString();
        EXPECT_TRUE(archived(a));
        EXPECT_TRUE(archived(c));

        // The rest of the run: the estimate takes every file and says so, unsaid again.
        EXPECT_EQ(planner.collectPlan(job::ScanMode::Estimate), job::PlanOutcome::Complete);
        EXPECT_TRUE(module.plan.archiveStateUnread);
        EXPECT_EQ(module.plan.totalFileCount, 3);
        EXPECT_EQ(prompt.requests().size(), said + 1);
    }
}

// A source changed in place after the burn read it and before its disc is verified has the
// planned size on the disc, but its row says that it changed and counts in the disc's note; it
// keeps its archive state: the disc holds it as it was, and the next differential takes it
// again, and only it.
TEST_F(EmulatedBackup, ASourceChangedDuringItsBurnIsTakenAgainByTheNextDifferential) {
    if (!haveTools())
        GTEST_SKIP() << "bsdtar, isoinfo or sha256sum is not installed";
    const std::string a = write("a.txt", "alpha");
    const std::string before(3000, 'n');
    const std::string note = write("docs/note_90.txt", before);
    std::ofstream(dir / "note-before.txt", std::ios::binary) << before;
    jobOf([](job::JobOptions& o) { o.backupType = job::BackupType::Differential; });

    // The change comes on the first pass after the engine reported the burn's end.
    const std::shared_ptr<bool> changedBeforeVerifying = beforeTheVerification([&] {
        // Past a tick of the file system's clock, so that the change shows in the file's times.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::fstream(note, std::ios::in | std::ios::out | std::ios::binary).seekp(1000).put('X');
    });
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    pump.onPass = [](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(*changedBeforeVerifying) << events().join(u'\n').toStdString();
    const QString firstIndex = QString::fromStdString(module.plan.rows[0].name);
    EXPECT_EQ(report(1),
              QStringList({firstIndex + "|PASS", "a.txt|PASS", "note_90.txt|Source changed"}));
    ASSERT_EQ(backupRows().size(), 1);
    EXPECT_TRUE(backupRows()[0].endsWith(QStringLiteral("|CD-R 700MB|1 backup file error.")))
        << backupRows()[0].toStdString();
    EXPECT_TRUE(events().contains(QStringLiteral("1 backup file error.")));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(a)));
    EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(note)));
    const auto disc1 = keepDisc('E', "disc1");
    const QString onDisc1 = QStringLiteral("bsdtar -xOf '%1.img' Data/docs/note_90.txt")
                                .arg(QString::fromStdString(disc1.string()));
    EXPECT_EQ(sha256Of(onDisc1), sha256Of(QStringLiteral("cat '%1'").arg(path("note-before.txt"))));

    backup.forgetCollection(); // the wizard stepped back and forth
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    EXPECT_TRUE(events().contains(QStringLiteral("?Differential backup:  1 file")));
    const QString secondIndex = QString::fromStdString(module.plan.rows[0].name);
    EXPECT_EQ(report(2), QStringList({secondIndex + "|PASS", "note_90.txt|PASS"}));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(note)));
    const auto disc2 = keepDisc('E', "disc2");
    const QString onDisc2 = QStringLiteral("bsdtar -xOf '%1.img' Data/docs/note_90.txt")
                                .arg(QString::fromStdString(disc2.string()));
    EXPECT_EQ(sha256Of(onDisc2),
              sha256Of(QStringLiteral("cat '%1'").arg(QString::fromStdString(note))));
    EXPECT_NE(sha256Of(onDisc2), sha256Of(onDisc1));
}

// A file split over two discs and changed at the prompt between them: the second disc holds a
// piece of the new version after a piece of the old one, so its row says that the source
// changed, the disc's note counts it and its saved report holds it; the first disc passed.
// In a full and a differential backup alike; the differential keeps the file's archive state.
TEST_F(EmulatedBackup, AFileChangedBetweenTheDiscsOfItsPiecesFailsItsLaterPiece) {
    const std::int64_t bigSize = 745'000'000;
    const std::string big = sparseWithMarks("big.bin", bigSize, {0, bigSize - 20});
    write("a.txt", "alpha");
    for (const job::BackupType type : {job::BackupType::Full, job::BackupType::Differential}) {
        const bool differential = type == job::BackupType::Differential;
        SCOPED_TRACE(differential ? "differential" : "full");
        module.job.contents().clear();
        jobOf([type](job::JobOptions& options) {
            options.splitAndSpan = true;
            options.backupType = type;
        });
        backup.forgetCollection();
        const int firstRow = static_cast<int>(backupRows().size()) + 1;
        dialog.script = {
            load({{'E', blank(MediumKind::CdR)}}),
            [&](drives::LoadDiscController& prompt) {
                // Another program writes near the file's end, in its second piece.
                struct stat before {};
                ASSERT_EQ(::stat(big.c_str(), &before), 0);
                std::fstream(big, std::ios::in | std::ios::out | std::ios::binary)
                    .seekp(bigSize - 10)
                    .put('X');
                // The file system's clock moves the time on, whenever it ticks next.
                timespec times[2] = {before.st_atim, before.st_mtim};
                ++times[1].tv_sec;
                ASSERT_EQ(::utimensat(AT_FDCWD, big.c_str(), times, 0), 0);
                keepDisc('E', differential ? "diff-disc1" : "full-disc1");
                load({{'E', blank(MediumKind::CdR)}})(prompt);
            },
        };
        pressBackup();

        ASSERT_EQ(module.plan.discCount, 2);
        const QStringList rows = backupRows();
        ASSERT_EQ(rows.size(), firstRow + 1) << events().join(u'\n').toStdString();
        EXPECT_TRUE(rows[firstRow - 1].endsWith(QStringLiteral("|Backup #1|CD-R 700MB|Success.")))
            << rows[firstRow - 1].toStdString();
        EXPECT_TRUE(
            rows[firstRow].endsWith(QStringLiteral("|Backup #2|CD-R 700MB|1 backup file error.")))
            << rows[firstRow].toStdString();
        EXPECT_TRUE(eventsFrom(QStringLiteral("Select drive (E:) to burn backup disc #2"))
                        .contains(QStringLiteral("1 backup file error.")));
        const QString index = QString::fromStdString(module.plan.rows[0].name);
        EXPECT_EQ(report(firstRow),
                  QStringList({index + "|PASS", "a.txt|PASS", "big.bin.001|PASS"}));
        EXPECT_EQ(report(firstRow + 1), QStringList{"big.bin.002|Source changed"});
        // The disc counts as written: the backup is finished.
        EXPECT_EQ(recentBackups.row(1).note, differential ? QStringLiteral("Differential backup.")
                                                          : QStringLiteral("Full backup."));
        EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(big)));
        EXPECT_EQ(archive.hasArchiveAttribute(path("Data/a.txt")), !differential);
        keepDisc('E', differential ? "diff-disc2" : "full-disc2");
    }
}

// A file changed at both ends while the engine reads it during the burn: the disc holds its
// old first byte and its new last byte, neither version, though at the planned size. Its row
// says that the source changed and the disc's note counts it; a differential backup keeps the
// file's archive state. The engine's own read that reaches the middle of the file changes it,
// in a full and in a differential backup alike.
TEST_F(EmulatedBackup, AFileChangedWhileTheBurnReadsItIsReportedChanged) {
    if (!testsupport::kSourceFaultSeam)
        GTEST_SKIP() << testsupport::kWithoutSourceFaultSeam;
    if (!haveTools())
        GTEST_SKIP() << "bsdtar, isoinfo or sha256sum is not installed";
    // Hundreds of the reader's 64 KB blocks on either side of the change.
    const std::int64_t size = 48 * 1024 * 1024;
    struct Case {
        job::BackupType type;
        std::string name;
        QString note;
    };
    const Case cases[] = {
        {job::BackupType::Full, "torn-full.bin", "Full backup."},
        {job::BackupType::Differential, "torn-differential.bin", "Differential backup."}};
    // Read at the engine's first call: a line for each case's own file.
    QByteArray changes;
    for (const Case& c : cases)
        changes += "change " + QByteArray::number(size / 2) + ' ' +
                   QByteArray::fromStdString((source / c.name).string()) + '\n';
    core::ScopedEnvironment faults("DISCWRIGHT_TEST_SOURCE_FAULTS", changes);
    const std::string a = write("a.txt", "alpha");
    for (const Case& c : cases) {
        const bool differential = c.type == job::BackupType::Differential;
        SCOPED_TRACE(c.name);
        const std::string torn = write(c.name, "F");
        std::filesystem::resize_file(torn, static_cast<std::uintmax_t>(size));
        std::fstream(torn, std::ios::in | std::ios::out | std::ios::binary)
            .seekp(size - 1)
            .put('L');
        // Long past: the change's write moves the time on, whenever the file system's clock
        // ticks next.
        const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, torn.c_str(), times, 0), 0);
        module.job.contents().clear();
        jobOf([&c](job::JobOptions& options) { options.backupType = c.type; });
        backup.forgetCollection();
        const int row = static_cast<int>(backupRows().size()) + 1;
        dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
        pressBackup();

        ASSERT_EQ(backupRows().size(), row) << events().join(u'\n').toStdString();
        EXPECT_TRUE(backupRows()[row - 1].endsWith(
            QStringLiteral("|Backup #1|CD-R 700MB|1 backup file error.")))
            << backupRows()[row - 1].toStdString();
        EXPECT_TRUE(eventsFrom(QStringLiteral("Select drive (E:) to burn backup disc #1"))
                        .contains(QStringLiteral("1 backup file error.")));
        const QString index = QString::fromStdString(module.plan.rows[0].name);
        EXPECT_EQ(report(row), QStringList({index + "|PASS", "a.txt|PASS",
                                            QString::fromStdString(c.name) + "|Source changed"}));
        // The disc counts as written: the backup is finished.
        EXPECT_EQ(recentBackups.row(1).note, c.note);
        EXPECT_TRUE(archive.hasArchiveAttribute(QString::fromStdString(torn)));
        EXPECT_EQ(archive.hasArchiveAttribute(QString::fromStdString(a)), !differential);

        // The change happened: both ends of the file differ from what they were.
        std::ifstream changed(torn, std::ios::binary);
        const char first = static_cast<char>(changed.get());
        changed.seekg(size - 1);
        const char last = static_cast<char>(changed.get());
        EXPECT_EQ(first, static_cast<char>(~'F'));
        EXPECT_EQ(last, static_cast<char>(~'L'));
        // The disc: the first byte read before the change, the rest after it.
        const auto disc = keepDisc('E', "disc-" + c.name);
        const QString quotedTorn = u'\'' + QString::fromStdString(torn) + u'\'';
        const QString onDisc =
            QStringLiteral("bsdtar -xOf '%1.img' 'Data/%2'")
                .arg(QString::fromStdString(disc.string()), QString::fromStdString(c.name));
        const QString tornCopy = QStringLiteral("{ printf F; tail -c +2 %1; }").arg(quotedTorn);
        EXPECT_EQ(sha256Of(onDisc), sha256Of(tornCopy));
        EXPECT_NE(sha256Of(onDisc), sha256Of(QStringLiteral("cat ") + quotedTorn));
        std::filesystem::remove(torn);
    }
}

// A collection past the limits refuses the start with its message until the burn step is
// entered again; nothing is burnt and no disc is asked for.
TEST_F(EmulatedBackup, TheStartRefusesAJobPastTheLimitsUntilTheStepIsEnteredAgain) {
    write("a.txt", "alpha");
    jobOf();
    planner.scripted = job::PlanOutcome::DiscLimit;
    pressBackup();
    pressBackup();
    EXPECT_EQ(planner.runs, 1);
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Backup size has exceeded the limitations of this software, "
                             "unable to backup."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Burn Backup"));
    EXPECT_EQ(events(),
              QStringList({"Start backup action.", "Collecting backup data information...",
                           "Action stop by user."}));

    backup.forgetCollection();
    planner.scripted = job::PlanOutcome::Stopped;
    pressBackup();
    EXPECT_EQ(planner.runs, 2);
    EXPECT_EQ(prompt.requests().size(), 1u);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(recentBackups.dataRows(), 0);
}

// The start refuses an empty job and a plan without files, each with its message; nothing
// is burnt and no disc is asked for.
TEST_F(EmulatedBackup, TheStartRefusesWhatCannotBeBurnt) {
    pressBackup(); // no item yet
    write("a.txt", "alpha");
    jobOf([](job::JobOptions& o) { o.includeFilter = QStringLiteral("*.none"); });
    pressBackup();
    ASSERT_EQ(prompt.requests().size(), 2u);
    const QStringList texts = {prompt.requests()[0].text, prompt.requests()[1].text};
    EXPECT_EQ(texts, QStringList({"Backup data contents is empty, unable to backup.",
                                  "No file need to be backup."}));
    for (const core::MessageRequest& request : prompt.requests())
        EXPECT_EQ(request.title, QStringLiteral("Burn Backup"));
    EXPECT_EQ(prompt.requests()[1].icon, core::MessageIcon::Exclamation);
    EXPECT_EQ(firstStepShown, 1);
    EXPECT_EQ(events(),
              QStringList({"Start backup action.", "Collecting backup data information...",
                           "?Full backup:  0 files", "?Total size:  0 KB", "?Disc required:  0",
                           "*No file need to be backup."}));
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(recentBackups.dataRows(), 0);
    EXPECT_FALSE(state.gate.taskInProgress || state.gate.actionBusy);
}

class NoDiscAnalysis final : public job::DiscAnalysisOpener {
public:
    void openDiscAnalysis() override { ++opened; }
    int opened = 0;
};

// A job holding items on discs is refused at the start and at the estimate, each message naming
// them. The planner never runs, so nothing of the working folder named like them ("E:",
// "E:\x.txt") is taken or asked about; no disc is asked for and nothing is recorded.
TEST_F(EmulatedBackup, ItemsOnDiscsAreRefusedAndNothingNamedLikeThemIsTaken) {
    const std::filesystem::path cwd = dir / "cwd";
    std::filesystem::create_directories(cwd / "E:");
    std::ofstream(cwd / "E:" / "local.txt") << "local";
    std::ofstream(cwd / "E:\\x.txt") << "local";
    const testsupport::ScopedWorkingFolder working(QString::fromStdString(cwd.string()));
    write("a.txt", "alpha");
    jobOf();
    module.job.contents().append(job::fillNewItemRow(job::ItemKind::Folder, QStringLiteral("E"),
                                                     QStringLiteral("E:"), *discReader));
    module.job.contents().append(job::fillNewItemRow(job::ItemKind::File, QStringLiteral("x.txt"),
                                                     QStringLiteral("E:\\x.txt"), *discReader));

    pressBackup();
    NoDiscAnalysis analysis;
    job::EstimateController(module, analysis).estimateJob();

    const QString refusal =
        QStringLiteral("These items are on discs in drives, which a backup cannot read from:\n"
                       "E:\nE:\\x.txt\n"
                       "Add the folders where the system mounts the discs instead.");
    EXPECT_EQ(planner.runs, 0);
    EXPECT_TRUE(planner.progress.asked.empty());
    EXPECT_EQ(module.plan.rows.size(), 0u);
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[0].text, refusal);
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Burn Backup"));
    EXPECT_EQ(prompt.requests()[1].text, refusal);
    EXPECT_EQ(prompt.requests()[1].title, QStringLiteral("Estimate Disc Required"));
    EXPECT_EQ(events(), QStringList());
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(recentBackups.dataRows(), 0);
    EXPECT_EQ(analysis.opened, 0);
    EXPECT_FALSE(module.job.estimateIndicatorShown());
    EXPECT_FALSE(state.gate.taskInProgress || state.gate.actionBusy || state.gate.modalDialogOpen);
}

// A row whose source is no full path of this machine, or "E:/x.txt", a place on a disc, is
// refused at the start, the message naming its text; the decoy named like it in the working
// folder is never taken or asked about, no disc is asked for and nothing is recorded.
TEST_F(EmulatedBackup, ItemsWithoutAFullPathAreRefusedAndTheirDecoysNeverTaken) {
    const std::filesystem::path cwd = dir / "cwd";
    std::filesystem::create_directories(cwd);
    jobtest::makeDecoys(QString::fromStdString(cwd.string()));
    const testsupport::ScopedWorkingFolder working(QString::fromStdString(cwd.string()));
    write("a.txt", "alpha");
    jobOf();
    for (const jobtest::DecoyedRow& row : jobtest::decoyedRows()) {
        SCOPED_TRACE(row.source.toStdString());
        while (module.job.contents().count() > 1)
            module.job.contents().remove(1);
        module.job.contents().append(
            job::fillNewItemRow(row.kind, row.name, row.source, *discReader));
        const std::size_t asked = prompt.requests().size();
        pressBackup();
        ASSERT_EQ(prompt.requests().size(), asked + 1);
        const core::MessageRequest& refusal = prompt.requests().back();
        EXPECT_EQ(refusal.text,
                  row.onDisc
                      ? QStringLiteral("This item is on a disc in a drive, which a backup cannot "
                                       "read from:\n") +
                            row.source +
                            QStringLiteral("\nAdd the folder where the system mounts the disc "
                                           "instead.")
                      : QStringLiteral("The source path of this item is not a full path of this "
                                       "machine, so a backup cannot tell which file or folder it "
                                       "names:\n\"") +
                            row.source +
                            QStringLiteral("\"\nAdd the item by its full path instead, beginning "
                                           "with \"/\"."));
        EXPECT_EQ(refusal.title, QStringLiteral("Burn Backup"));
        EXPECT_EQ(refusal.icon, core::MessageIcon::Critical);
        EXPECT_EQ(module.job.contents().rows().back().sourcePath, row.source);
    }
    EXPECT_EQ(planner.runs, 0);
    EXPECT_TRUE(planner.progress.asked.empty());
    EXPECT_EQ(module.plan.rows.size(), 0u);
    EXPECT_EQ(events(), QStringList());
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(recentBackups.dataRows(), 0);
    EXPECT_FALSE(state.gate.taskInProgress || state.gate.actionBusy || state.gate.modalDialogOpen);
}

// The first prompt of a plan whose last disc would fit a smaller kind says so, unless a
// differential backup fits on one disc; cancelled there, the run writes no record.
TEST_F(EmulatedBackup, ThePromptHintsAtASmallerDiscForTheLastOne) {
    write("a.txt", "alpha");
    struct Case {
        job::DiscType type;
        job::BackupType backup;
        QString note;
    };
    const Case cases[] = {
        {job::DiscType::Dvd47, job::BackupType::Full,
         "This disc only need 16.0 MB, may use a CD disc instead."},
        {job::DiscType::Dvd47, job::BackupType::Differential, ""},
        {job::DiscType::Cd700, job::BackupType::Full, ""},
    };
    jobOf();
    for (const Case& c : cases) {
        job::JobOptions options = module.job.options();
        options.discType = c.type;
        options.backupType = c.backup;
        module.job.setOptions(options);
        backup.forgetCollection();
        pressBackup();
        EXPECT_EQ(backup.discNote(), c.note);
    }
    EXPECT_EQ(recentBackups.dataRows(), 0);
    EXPECT_TRUE(backupRows().isEmpty());
}

} // namespace
} // namespace drivestest
