// The restore kit's installer on the first backup disc: a backup with "Burn Mendloft Installer
// onto first backup disc" ticked, written by the backup driver over the real engine library
// onto an emulated recorder, carries the build's installer byte for byte; its verify report
// passes it; and the installer, run from the disc as read by an independent reader, installs
// a kit that starts.

#include "InstalledKit.h"

#include "core/program/ProgramWide.h"
#include "core/testing/ContextPaths.h"
#include "tests/drives/BackupRig.h"

#include <QFile>
#include <QStandardPaths>

namespace kittest {
namespace {

using emu::MediumKind;

class InstallerOnDiscTest : public drivestest::BackupRig {
protected:
    InstallerOnDiscTest() {
        core::setContextPath(state.context, &core::ProgramPaths::resourceFolder,
                             QStringLiteral(CORE_RESOURCE_DIR));
    }

    // The environment of a program started on this machine: the rig's emulated recorders on
    // virtual time, and a private home of its own.
    QProcessEnvironment programEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISCWRIGHT_COMMAND_LOG"));
        for (const auto& [name, folder] : vorkan2test::privateHomeFolders(path("home")))
            environment.insert(QString::fromLatin1(name), folder);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    static QByteArray contents(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

TEST_F(InstallerOnDiscTest, TheInstallerOnDiscOneIsTheBuildsAndInstallsAKitThatStarts) {
    if (QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty())
        GTEST_SKIP() << "bsdtar is not installed; it reads the disc";
    const QString installer = QStringLiteral(KIT_INSTALLER);
    const QByteArray built = contents(installer);
    ASSERT_FALSE(built.isEmpty()) << "the build made no installer";
    EXPECT_EQ(
        QFileInfo(installer).absolutePath(),
        QFileInfo(QDir(state.context.resourceFolder()).filePath(core::kRestoreKitInstallerName))
            .absolutePath());

    write("a.txt", "alpha");
    jobOf([](job::JobOptions& options) { options.burnMendloft = true; });
    dialog.script = {load({{'E', blank(MediumKind::CdR)}})};
    pressBackup();
    const QStringList rows = backupRows();
    ASSERT_EQ(rows.size(), 1) << events().join(u'\n').toStdString();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|Backup #1|CD-R 700MB|Success.")))
        << rows[0].toStdString();

    // The verify report of disc 1: the index, the installer, the file; every row passed, the
    // installer's named as such.
    const QString index = QString::fromStdString(module.plan.rows[0].name);
    EXPECT_EQ(report(1),
              QStringList({index + "|PASS", "_Mendloft_Installer.exe|PASS", "a.txt|PASS"}));
    ASSERT_GE(grids.verifyReport().dataRows(), 2);
    EXPECT_EQ(grids.verifyReport().row(2).sourcePath, QStringLiteral("Mendloft Installer"));

    // The disc taken out and read as a mounted disc is: every file read-only.
    const QString image = QString::fromStdString(keepDisc('E', "disc1").string()) + ".img";
    const QString mounted = path("Backup #1");
    QDir().mkpath(mounted);
    ASSERT_EQ(QProcess::execute(QStringLiteral("bsdtar"),
                                {QStringLiteral("-xf"), image, QStringLiteral("-C"), mounted}),
              0);
    const QString onDisc = mounted + QStringLiteral("/_Mendloft_Installer.exe");
    ASSERT_TRUE(QFileInfo(onDisc).isFile()) << folderTree(mounted).join(u' ').toStdString();
    EXPECT_TRUE(contents(onDisc) == built) << "the installer on the disc differs from the build's";
    QFile::setPermissions(onDisc, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    const QProcessEnvironment environment = programEnvironment();
    const QString folder = path("Mendloft");
    QString errors;
    ASSERT_EQ(runInstaller(onDisc, {folder}, environment, &errors), 0) << errors.toStdString();
    EXPECT_TRUE(folderTree(folder).contains(QStringLiteral("bin/mendloft")));
    EXPECT_TRUE(installedKitStarts(folder, environment,
                                   environment.value(QStringLiteral("XDG_DATA_HOME")) +
                                       QStringLiteral("/Mendloft")));
}

// An install tree as `cmake --install` makes it: both programs find the engine library
// installed into its lib folder.
TEST_F(InstallerOnDiscTest, TheInstalledProgramsFindTheEngineInstalledBesideThem) {
    const QString prefix = path("installed");
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.start(QStringLiteral(CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(SUITE_BINARY_DIR),
                   QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/lib/libdiscwright.so")).isFile());
    EXPECT_TRUE(
        QFileInfo(prefix + QStringLiteral("/share/vorkan2/_Mendloft_Installer.exe")).isFile());

    // One after the other: the kit does not run beside the main program.
    const QProcessEnvironment environment = programEnvironment();
    const QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
    EXPECT_TRUE(installedKitStarts(prefix, environment, data + QStringLiteral("/Mendloft")));
    EXPECT_TRUE(installedProgramStarts(prefix, QStringLiteral("vorkan2"), environment,
                                       data + QStringLiteral("/VORKAN2")));
}

} // namespace
} // namespace kittest
