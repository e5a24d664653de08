// The backup action over the real engine library with emulated recorders on virtual time, the
// load-disc dialog answered by a user who loads emulated discs, and the written discs read
// back by the program's disc reader and by bsdtar.

#include "BackupRig.h"

#include "core/DriveInfo.h"
#include "core/RecentBackupRecord.h"
#include "core/testing/QtPrinters.h"

#include <QProcess>
#include <QStandardPaths>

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

    // The volume label of an ISO 9660 image's primary descriptor (upper case there), as
    // isoinfo reads it.
    static QString volumeId(const QString& image) {
        QProcess isoinfo;
        isoinfo.start(QStringLiteral("isoinfo"),
                      {QStringLiteral("-d"), QStringLiteral("-i"), image});
        isoinfo.waitForFinished(30'000);
        for (const QString& line : QString::fromLatin1(isoinfo.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Volume id: ")))
                return line.mid(11).trimmed();
        return {};
    }

    static bool haveTools() {
        for (const char* tool : {"bsdtar", "isoinfo", "sha256sum"})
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
    EXPECT_EQ(events().last(), QStringLiteral("Backup action finished."))
        << events().join(u'\n').toStdString();
}

// Three CDs with a file split over all of them, written out of order on two recorders: disc 3
// first, then discs 1 and 2 in one pass. The backup is finished only once all three are
// written; each disc is an ISO image that an independent reader extracts, and the pieces
// joined give the file.
TEST_F(EmulatedBackup, AFileSplitOverThreeDiscsWrittenOutOfOrderReadsBackWhole) {
    if (!haveTools())
        GTEST_SKIP() << "bsdtar, isoinfo or sha256sum is not installed";
    configure(1, "E:F:");
    state.Devices.dvcM_ErrorMax = 3;
    write("a.txt", "alpha");
    const std::int64_t bigSize = 1'450'000'000;
    const std::string big = sparseWithMarks(
        "big.bin", bigSize, {0, 703'000'000, 703'500'000, 1'406'000'000, bigSize - 20});
    jobOf([](job::JobOptions& options) { options.splitAndSpan = true; });

    QString noteAfterFirstBatch;
    dialog.script = {
        load({{'E', blank(MediumKind::CdR)}}, 3),
        [&](drives::LoadDiscController& prompt) {
            noteAfterFirstBatch = recentBackups.row(1).note;
            keepDisc('E', "disc3");
            load({{'E', blank(MediumKind::CdR)}, {'F', blank(MediumKind::CdR)}})(prompt);
        },
    };
    pressBackup();

    const job::DiscPlan& plan = module.plan;
    ASSERT_EQ(plan.DiscNR, 3);
    ASSERT_EQ(plan.nSplitted, 1);
    const QStringList rows = backupRows();
    ASSERT_EQ(rows.size(), 3) << events().join(u'\n').toStdString();
    const QStringList expected = {"E:|Backup|Nightly|Backup #3|CD-R 700MB|Success.",
                                  "E:|Backup|Nightly|Backup #1|CD-R 700MB|Success.",
                                  "F:|Backup|Nightly|Backup #2|CD-R 700MB|Success."};
    for (int i = 0; i < 3; ++i) {
        const QStringList cells = rows[i].split(u'|');
        EXPECT_EQ(QStringList({cells[0], cells[3], cells[4], cells[5], cells[6], cells[7]})
                      .join(u'|'),
                  expected[i]);
    }
    EXPECT_EQ(discRecords.dataRows(), 3);
    // The second prompt offered disc 1, the lowest not written.
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[1].fromDisc, 1);
    EXPECT_EQ(noteAfterFirstBatch, core::kNoteUncompleted);
    ASSERT_EQ(recentBackups.dataRows(), 1);
    EXPECT_EQ(recentBackups.row(1).note, QStringLiteral("Full backup."));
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
    EXPECT_EQ(volumeId(image(disc1)), QStringLiteral("BACKUP #1"));
    EXPECT_EQ(volumeId(image(disc2)), QStringLiteral("BACKUP #2"));
    EXPECT_EQ(volumeId(image(dir / "disc3")), QStringLiteral("BACKUP #3"));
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

} // namespace
} // namespace drivestest
