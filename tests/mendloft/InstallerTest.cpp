// The restore kit's installer as the build makes it: it unpacks the kit into the folder it
// is given and nowhere else, refuses a folder that holds anything, and the kit it installed
// starts offscreen and loads the engine library installed beside it. An install that fails
// part way (a damaged or cut installer, a disk that fills) leaves nothing of itself behind and
// says why.

#include "InstalledKit.h"
#include "RunningKit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace kittest {
namespace {

const QString kInstaller = QStringLiteral(KIT_INSTALLER);

QByteArray installerBytes() {
    QFile file(kInstaller);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Where the archive begins: after the script's last line, "exit 0".
qsizetype archiveStart(const QByteArray& installer) {
    const QByteArray last = QByteArrayLiteral("\nexit 0\n");
    const qsizetype at = installer.indexOf(last);
    EXPECT_GT(at, 0);
    return at + last.size();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class InstallerTest : public KitTest {
protected:
    int install(const QStringList& arguments, QString* errors = nullptr) {
        return runInstaller(kInstaller, arguments, childEnvironment(), errors);
    }

    QString base() const { return QString::fromStdString(dir.path().string()); }
};

TEST_F(InstallerTest, UnpacksTheKitIntoItsFolderOnlyAndTheKitStarts) {
    ASSERT_TRUE(QFileInfo(kInstaller).isFile());
    EXPECT_EQ(QFileInfo(kInstaller).fileName(), QStringLiteral("_Mendloft_Installer.exe"));
    const QString home = childEnvironment().value(QStringLiteral("HOME"));
    const QStringList homeBefore = folderTree(home);
    const QStringList baseBefore = folderTree(base());

    const QString folder = base() + QStringLiteral("/Restore Kit");
    ASSERT_EQ(install({folder}), 0);
    const QStringList installed = folderTree(folder);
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
    EXPECT_EQ(folderTree(home), homeBefore);
    QStringList around = folderTree(base());
    around.removeIf(
        [](const QString& entry) { return entry.startsWith(QStringLiteral("Restore Kit")); });
    EXPECT_EQ(around, baseBefore);

    // A folder that holds anything is refused and left as it was.
    QString errors;
    EXPECT_NE(install({folder}, &errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("is not empty"))) << errors.toStdString();
    EXPECT_EQ(folderTree(folder), installed);

    // The installed kit starts and loads the engine library beside it.
    EXPECT_TRUE(installedKitStarts(folder, childEnvironment(), kitDataFolder()));
}

// An installer whose archive was tampered with to hold a name that climbs out of the folder
// (the installer's own script, another archive): nothing lands outside the folder.
TEST_F(InstallerTest, AnArchiveNameOutsideTheFolderIsNotWritten) {
    const QByteArray installer = installerBytes();
    const QByteArray header = installer.left(archiveStart(installer));
    const QString source = base() + QStringLiteral("/source");
    QDir().mkpath(source);
    writeFile(source + QStringLiteral("/escaped.txt"), "outside\n");
    QProcess tar;
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("-czf"), QStringLiteral("-"), QStringLiteral("--transform=s,^,../,"),
               QStringLiteral("-C"), source, QStringLiteral("escaped.txt")});
    ASSERT_TRUE(tar.waitForFinished(30000));
    ASSERT_EQ(tar.exitCode(), 0);
    const QString tampered = base() + QStringLiteral("/tampered.exe");
    writeFile(tampered, header + tar.readAllStandardOutput());

    const QString folder = base() + QStringLiteral("/kit/inner");
    EXPECT_NE(runInstaller(tampered, {folder}, childEnvironment()), 0)
        << "the refused name is reported";
    EXPECT_FALSE(QFileInfo::exists(base() + QStringLiteral("/kit/escaped.txt")));
    EXPECT_FALSE(QFileInfo::exists(base() + QStringLiteral("/escaped.txt")));
}

// Each way an install fails after it began writing: the folders it made are gone, an empty
// folder it was given is there and empty again, nothing that was there before is touched,
// and the installer says why.
TEST_F(InstallerTest, AFailedInstallRemovesWhatItWroteAndSaysWhy) {
    const QByteArray installer = installerBytes();
    const qsizetype archive = archiveStart(installer);
    // Bytes changed in the middle of the archive, or in its check sum at the end (found only
    // once everything is written).
    const auto damaged = [&](qsizetype from, qsizetype count) {
        QByteArray bytes = installer;
        for (qsizetype i = from; i < from + count; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray installer;
        rlim_t fileSizeLimit;
        QString folder; // below the base folder
        QString reason; // in the installer's message
    };
    const Case cases[] = {
        {"cut in the middle", installer.left((archive + installer.size()) / 2), RLIM_INFINITY,
         "new/Mendloft", "unexpected end of file"},
        {"damaged in the middle", damaged((archive + installer.size()) / 2, 64), RLIM_INFINITY,
         "empty", "tar: "},
        {"a wrong check sum", damaged(installer.size() - 8, 4), RLIM_INFINITY, "new/Mendloft",
         "crc error"},
        {"the disk fills", installer, 1 << 20, "new/Mendloft", "stopped by signal XFSZ"},
        {"the disk fills in a given folder", installer, 1 << 20, "empty", "stopped by signal XFSZ"},
    };
    // What was there before: a file beside the new folder, an empty folder.
    const QString place = base() + QStringLiteral("/place");
    QDir().mkpath(place + QStringLiteral("/empty"));
    writeFile(place + QStringLiteral("/mine.txt"), "mine\n");
    const QStringList before = folderTree(place);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = base() + QStringLiteral("/_Mendloft_Installer.exe");
        writeFile(copy, c.installer);
        const QString folder = place + u'/' + c.folder;
        QString errors;
        EXPECT_EQ(runInstaller(copy, {folder}, childEnvironment(), &errors, c.fileSizeLimit), 1);
        EXPECT_EQ(folderTree(place), before);
        EXPECT_TRUE(errors.contains(QStringLiteral("could not be unpacked into ") + folder))
            << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral(" removed again"))) << errors.toStdString();
    }
}

} // namespace
} // namespace kittest
