// The restore kit's installer as the build makes it: it unpacks the kit into the folder it
// is given and nowhere else, refuses a folder that holds anything, and the kit it installed
// starts offscreen and loads the engine library installed beside it.

#include "InstalledKit.h"
#include "RunningKit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace kittest {
namespace {

const QString kInstaller = QStringLiteral(KIT_INSTALLER);

class InstallerTest : public KitTest {
protected:
    int install(const QStringList& arguments, QString* errors = nullptr) {
        return RunInstaller(kInstaller, arguments, childEnvironment(), errors);
    }

    QString base() const { return QString::fromStdString(dir.path().string()); }
};

TEST_F(InstallerTest, UnpacksTheKitIntoItsFolderOnlyAndTheKitStarts) {
    ASSERT_TRUE(QFileInfo(kInstaller).isFile());
    EXPECT_EQ(QFileInfo(kInstaller).fileName(), QStringLiteral("_Mendloft_Installer.exe"));
    const QString home = childEnvironment().value(QStringLiteral("HOME"));
    const QStringList homeBefore = FolderTree(home);
    const QStringList baseBefore = FolderTree(base());

    const QString folder = base() + QStringLiteral("/Restore Kit");
    ASSERT_EQ(install({folder}), 0);
    const QStringList installed = FolderTree(folder);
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
    EXPECT_EQ(FolderTree(home), homeBefore);
    QStringList around = FolderTree(base());
    around.removeIf(
        [](const QString& entry) { return entry.startsWith(QStringLiteral("Restore Kit")); });
    EXPECT_EQ(around, baseBefore);

    // A folder that holds anything is refused and left as it was.
    QString errors;
    EXPECT_NE(install({folder}, &errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("is not empty"))) << errors.toStdString();
    EXPECT_EQ(FolderTree(folder), installed);

    // The installed kit starts and loads the engine library beside it.
    EXPECT_TRUE(InstalledKitStarts(folder, childEnvironment(), kitDataFolder()));
}

// An installer whose archive was tampered with to hold a name that climbs out of the folder
// (the installer's own script, another archive): nothing lands outside the folder.
TEST_F(InstallerTest, AnArchiveNameOutsideTheFolderIsNotWritten) {
    QFile original(kInstaller);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The script: every line up to its last, "exit 0"; the archive follows.
    QByteArray header;
    while (!original.atEnd()) {
        const QByteArray line = original.readLine();
        header += line;
        if (line.trimmed() == "exit 0")
            break;
    }
    const QString source = base() + QStringLiteral("/source");
    QDir().mkpath(source);
    QFile payload(source + QStringLiteral("/escaped.txt"));
    ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
    payload.write("outside\n");
    payload.close();
    QProcess tar;
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("-czf"), QStringLiteral("-"), QStringLiteral("--transform=s,^,../,"),
               QStringLiteral("-C"), source, QStringLiteral("escaped.txt")});
    ASSERT_TRUE(tar.waitForFinished(30000));
    ASSERT_EQ(tar.exitCode(), 0);
    const QString tampered = base() + QStringLiteral("/tampered.exe");
    QFile out(tampered);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(header + tar.readAllStandardOutput());
    out.close();

    const QString folder = base() + QStringLiteral("/kit/inner");
    EXPECT_NE(RunInstaller(tampered, {folder}, childEnvironment()), 0)
        << "the refused name is reported";
    EXPECT_FALSE(QFileInfo::exists(base() + QStringLiteral("/kit/escaped.txt")));
    EXPECT_FALSE(QFileInfo::exists(base() + QStringLiteral("/escaped.txt")));
}

} // namespace
} // namespace kittest
