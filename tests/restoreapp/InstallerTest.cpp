// The restore kit's installer as the build makes it: it unpacks the kit into the folder it
// is given and nowhere else, refuses a folder that holds anything, and the kit it installed
// starts offscreen and loads the engine library installed beside it.

#include "RunningKit.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace kittest {
namespace {

const QString kInstaller = QStringLiteral(KIT_INSTALLER);

// Every file and folder below `folder`, relative to it, sorted.
QStringList tree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

class InstallerTest : public KitTest {
protected:
    // Runs the installer as a disc's file is run: through sh, with the folder's name.
    int install(const QStringList& arguments, QString* errors = nullptr) {
        QProcess installer;
        installer.setProcessEnvironment(childEnvironment());
        installer.start(QStringLiteral("sh"), QStringList{kInstaller} + arguments);
        EXPECT_TRUE(installer.waitForFinished(120000));
        if (errors)
            *errors = QString::fromLocal8Bit(installer.readAllStandardError());
        return installer.exitStatus() == QProcess::NormalExit ? installer.exitCode() : -1;
    }

    QString base() const { return QString::fromStdString(dir.path().string()); }
};

TEST_F(InstallerTest, UnpacksTheKitIntoItsFolderOnlyAndTheKitStarts) {
    ASSERT_TRUE(QFileInfo(kInstaller).isFile());
    EXPECT_EQ(QFileInfo(kInstaller).fileName(), QStringLiteral("_Mendloft_Installer.exe"));
    const QString home = childEnvironment().value(QStringLiteral("HOME"));
    const QStringList homeBefore = tree(home);
    const QStringList baseBefore = tree(base());

    const QString folder = base() + QStringLiteral("/Restore Kit");
    ASSERT_EQ(install({folder}), 0);
    const QStringList installed = tree(folder);
    EXPECT_TRUE(installed.contains(QStringLiteral("bin/mendloft")));
    EXPECT_TRUE(installed.contains(QStringLiteral("lib/libdiscwright.so")));
    EXPECT_TRUE(installed.contains(QStringLiteral("share/vorkan2/icons/restore.svg")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/bin/mendloft")).isExecutable());
    for (const QString& entry : installed)
        EXPECT_TRUE(entry.startsWith(QStringLiteral("bin")) ||
                    entry.startsWith(QStringLiteral("lib")) ||
                    entry.startsWith(QStringLiteral("share")))
            << entry.toStdString();
    // Nothing else was written: the home folder and the folder around the kit's are as they
    // were, but for the kit's folder.
    EXPECT_EQ(tree(home), homeBefore);
    QStringList around = tree(base());
    around.removeIf(
        [](const QString& entry) { return entry.startsWith(QStringLiteral("Restore Kit")); });
    EXPECT_EQ(around, baseBefore);

    // A folder that holds anything is refused and left as it was.
    QString errors;
    EXPECT_NE(install({folder}, &errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("is not empty"))) << errors.toStdString();
    EXPECT_EQ(tree(folder), installed);

    // The installed kit starts: its window set up (its work folders made) and, at the first
    // activation, the device settings listing the recorders through the engine library
    // beside it.
    QProcessEnvironment environment = childEnvironment();
    environment.remove(QStringLiteral("DISCWRIGHT_LIBRARY"));
    QObject owner;
    QProcess* kit =
        apptest::StartProcess(folder + QStringLiteral("/bin/mendloft"), environment, &owner);
    ASSERT_TRUE(kit->waitForStarted(10000));
    const QString maps = QStringLiteral("/proc/%1/maps").arg(kit->processId());
    const QString library =
        QFileInfo(folder + QStringLiteral("/lib/libdiscwright.so")).canonicalFilePath();
    const auto engineLoaded = [&] {
        QFile file(maps);
        return file.open(QIODevice::ReadOnly) &&
               QString::fromLocal8Bit(file.readAll()).contains(library);
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            return kit->state() != QProcess::Running ||
                   (QFileInfo(kitDataFolder() + QStringLiteral("/TMP")).isDir() && engineLoaded());
        },
        60000));
    EXPECT_EQ(kit->state(), QProcess::Running);
    EXPECT_TRUE(engineLoaded());
    ::kill(static_cast<pid_t>(kit->processId()), SIGKILL);
    EXPECT_TRUE(kit->waitForFinished(10000));
}

} // namespace
} // namespace kittest
