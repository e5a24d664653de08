// A differential backup of a tree on a volume that numbers its files anew, as USB sticks and SD
// cards do: exFAT through FUSE. The kernel forgets the files between the collection and the
// verification, so each comes back under a new inode number, and the volume is mounted again,
// under another device number, before the next differential backup. Neither is a change: every
// row passes and the marks hold.

#include "BackupRig.h"

#include "core/testing/QtPrinters.h"
#include "tests/support/ExfatVolume.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace drivestest {
namespace {

using emu::MediumKind;

class RenumberedSource : public BackupRig {
protected:
    // The device and inode numbers the volume gives the file now.
    static std::pair<dev_t, ino_t> numbers(const std::string& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return {st.st_dev, st.st_ino};
    }
};

TEST_F(RenumberedSource, ADifferentialBackupPassesAndKeepsItsMarksAcrossANewMount) {
    testsupport::ExfatVolume volume(dir / "volume");
    if (!volume.mounted())
        GTEST_SKIP() << volume.skipReason();
    source = volume.path() / "Data";
    std::filesystem::create_directories(source);
    const std::string a = write("a.txt", "alpha");
    const std::string b = write("docs/b.txt", std::string(5000, 'b'));
    jobOf([](job::JobOptions& o) { o.backupType = job::BackupType::Differential; });
    const auto listed = numbers(a);

    // The kernel forgets the files after the burn, before the verification looks at them.
    const std::shared_ptr<bool> forgottenBeforeVerifying =
        beforeTheVerification([] { testsupport::ExfatVolume::forgetCachedInodes(); });
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    pump.onPass = [](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };

    ASSERT_TRUE(*forgottenBeforeVerifying) << events().join(u'\n').toStdString();
    ASSERT_NE(numbers(a).second, listed.second) << "the volume gave the file a new number";
    ASSERT_EQ(backupRows().size(), 1) << events().join(u'\n').toStdString();
    EXPECT_TRUE(backupRows()[0].endsWith(QStringLiteral("|CD-R 700MB|Success.")))
        << backupRows()[0].toStdString();
    const QString index = QString::fromStdString(module.plan.rows[0].name);
    EXPECT_EQ(report(1), QStringList({index + "|PASS", "a.txt|PASS", "b.txt|PASS"}));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(a)));
    EXPECT_FALSE(archive.hasArchiveAttribute(QString::fromStdString(b)));

    // The stick plugged in again.
    ASSERT_TRUE(volume.mountAgain()) << volume.skipReason();
    ASSERT_NE(numbers(a).first, listed.first) << "mounted under another device number";
    backup.forgetCollection();
    EXPECT_EQ(planner.collectPlan(job::ScanMode::Estimate), job::PlanOutcome::Complete);
    EXPECT_EQ(module.plan.totalFileCount, 0) << "no file changed";
    EXPECT_FALSE(module.plan.archiveStateUnread);

    // A file that did change is still taken.
    write("docs/b.txt", std::string(5001, 'b'));
    EXPECT_EQ(planner.collectPlan(job::ScanMode::Estimate), job::PlanOutcome::Complete);
    EXPECT_EQ(module.plan.totalFileCount, 1);
}

} // namespace
} // namespace drivestest
