#pragma once
// The restore kit as its installer installs it: the installer run as a disc's file is run,
// and the installed kit started as a process of its own.

#include "tests/app/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

namespace kittest {

// Every file and folder below `folder`, relative to it, sorted.
inline QStringList FolderTree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Runs the installer as a disc's file is run (files on a disc are not executable): through
// sh, with the arguments. Its exit code, -1 when it crashed.
inline int RunInstaller(const QString& installer, const QStringList& arguments,
                        const QProcessEnvironment& environment, QString* errors = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("sh"), QStringList{installer} + arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Starts `folder`/bin/mendloft, told nothing of where the engine library is, and ends it once
// it has set up its window (its work folders made in `dataFolder`) and, at the first
// activation, listed the recorders through the engine library installed beside it. True when
// it got there and still ran.
inline bool InstalledKitStarts(const QString& folder, QProcessEnvironment environment,
                               const QString& dataFolder) {
    environment.remove(QStringLiteral("DISCWRIGHT_LIBRARY"));
    QObject owner;
    QProcess* kit =
        apptest::StartProcess(folder + QStringLiteral("/bin/mendloft"), environment, &owner);
    if (!kit->waitForStarted(10000)) {
        ADD_FAILURE() << "the installed kit does not start";
        return false;
    }
    const QString maps = QStringLiteral("/proc/%1/maps").arg(kit->processId());
    const QString library =
        QFileInfo(folder + QStringLiteral("/lib/libdiscwright.so")).canonicalFilePath();
    const auto engineLoaded = [&] {
        QFile file(maps);
        return !library.isEmpty() && file.open(QIODevice::ReadOnly) &&
               QString::fromLocal8Bit(file.readAll()).contains(library);
    };
    apptest::ProgramTest::waitUntil(
        [&] {
            return kit->state() != QProcess::Running ||
                   (QFileInfo(dataFolder + QStringLiteral("/TMP")).isDir() && engineLoaded());
        },
        60000);
    const bool ran = kit->state() == QProcess::Running && engineLoaded();
    EXPECT_EQ(kit->state(), QProcess::Running) << "the installed kit ended by itself";
    EXPECT_TRUE(engineLoaded()) << "the installed kit did not load " << library.toStdString();
    if (kit->state() == QProcess::Running) {
        ::kill(static_cast<pid_t>(kit->processId()), SIGKILL);
        EXPECT_TRUE(kit->waitForFinished(10000));
    }
    return ran;
}

} // namespace kittest
