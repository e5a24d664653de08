#pragma once
// The programs as an installer or an install put them into a folder: the kit's installer run
// as a disc's file is run, and an installed program started as a process of its own.

#include "tests/vorkan2/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/resource.h>

namespace kittest {

// Every file and folder below `folder`, relative to it, sorted.
inline QStringList folderTree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Runs the installer as a disc's file is run (files on a disc are not executable): through
// sh, with the arguments; with fileSizeLimit, no file it writes may grow beyond that many
// bytes (as on a disk that fills). Its exit code, -1 when it crashed.
inline int runInstaller(const QString& installer, const QStringList& arguments,
                        const QProcessEnvironment& environment, QString* errors = nullptr,
                        rlim_t fileSizeLimit = RLIM_INFINITY) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (fileSizeLimit != RLIM_INFINITY)
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(QStringLiteral("sh"), QStringList{installer} + arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Starts `folder`/bin/`program`, told nothing of where the engine library is, and ends it once
// it has set up its window (its work folders made in `dataFolder`) and, at the first
// activation, listed the recorders through the engine library installed in `folder`/lib. True
// when it got there and still ran.
inline bool installedProgramStarts(const QString& folder, const QString& program,
                                   QProcessEnvironment environment, const QString& dataFolder) {
    environment.remove(QStringLiteral("DISCWRIGHT_LIBRARY"));
    QObject owner;
    QProcess* process =
        vorkan2test::startProcess(folder + QStringLiteral("/bin/") + program, environment, &owner);
    if (!process->waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " does not start";
        return false;
    }
    const QString maps = QStringLiteral("/proc/%1/maps").arg(process->processId());
    const QString library =
        QFileInfo(folder + QStringLiteral("/lib/libdiscwright.so")).canonicalFilePath();
    const auto engineLoaded = [&] {
        QFile file(maps);
        return !library.isEmpty() && file.open(QIODevice::ReadOnly) &&
               QString::fromLocal8Bit(file.readAll()).contains(library);
    };
    vorkan2test::waitUntil(
        [&] {
            return process->state() != QProcess::Running ||
                   (QFileInfo(dataFolder + QStringLiteral("/TMP")).isDir() && engineLoaded());
        },
        60000);
    const bool ran = process->state() == QProcess::Running && engineLoaded();
    EXPECT_EQ(process->state(), QProcess::Running) << program.toStdString() << " ended by itself";
    EXPECT_TRUE(engineLoaded()) << program.toStdString() << " did not load "
                                << library.toStdString();
    if (process->state() == QProcess::Running) {
        ::kill(static_cast<pid_t>(process->processId()), SIGKILL);
        EXPECT_TRUE(process->waitForFinished(10000));
    }
    return ran;
}

inline bool installedKitStarts(const QString& folder, const QProcessEnvironment& environment,
                               const QString& dataFolder) {
    return installedProgramStarts(folder, QStringLiteral("mendloft"), environment, dataFolder);
}

} // namespace kittest
