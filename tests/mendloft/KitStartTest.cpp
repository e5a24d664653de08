// The restore kit's start beside a running main program (started as a process with its own
// runtime and data folders), beside a running kit, after a killed kit, without the emulator
// variable, and beside a main program's socket with no program behind it.

#include "RunningKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kittest {
namespace {

using mendloft::KitStart;

TEST_F(KitTest, BesideTheMainProgramTheKitSaysSoAndEndsBeforeReadingOrMakingAnything) {
    vorkan2test::configureRecorder(settingsFile());
    QObject owner;
    QProcess* main =
        vorkan2test::startProcess(QStringLiteral(VORKAN2_EXECUTABLE), childEnvironment(), &owner);
    ASSERT_TRUE(main->waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return shell::isMainProgramRunning(200, runtimeFolder()); }));

    const auto refusedWithTheMessage = [&](const KitStartRun& start) {
        EXPECT_EQ(start.result, KitStart::Refused);
        ASSERT_EQ(start.prompt.requests().size(), 1u);
        const core::MessageRequest& message = start.prompt.requests().front();
        EXPECT_EQ(message.text,
                  QStringLiteral("Please close Hoardwell to DVD 2.0 before running Mendloft."));
        EXPECT_EQ(message.title, QStringLiteral("Mendloft - Hoardwell to DVD"));
        EXPECT_EQ(message.buttons, core::MessageButtons::Ok);
        EXPECT_EQ(message.icon, core::MessageIcon::Critical);
        EXPECT_FALSE(start.instance.isHeld());
        EXPECT_TRUE(start.context.settingsFile().isEmpty());
    };
    {
        const KitStartRun start(runtimeFolder());
        refusedWithTheMessage(start);
    }
    // A kit already running (its lock held): the main program is asked about first.
    shell::SingleInstance runningKit(QStringLiteral("Mendloft"), runtimeFolder());
    ASSERT_TRUE(runningKit.acquire());
    {
        const KitStartRun second(runtimeFolder());
        refusedWithTheMessage(second);
    }

    EXPECT_FALSE(QFileInfo::exists(kitDataFolder()));
    // Only a connection: the main program's lock and socket are its own still.
    EXPECT_TRUE(QFileInfo::exists(runtimeFolder() + QStringLiteral("/VORKAN2.lock")));
    EXPECT_TRUE(QFileInfo::exists(runtimeFolder() + QStringLiteral("/VORKAN2.socket")));
    EXPECT_TRUE(shell::isMainProgramRunning(200, runtimeFolder()));
    EXPECT_EQ(main->state(), QProcess::Running);
    ::kill(static_cast<pid_t>(main->processId()), SIGKILL);
    EXPECT_TRUE(main->waitForFinished(10000));
}

TEST_F(KitTest, AKitStartedBesideARunningKitEndsSilently) {
    const KitStartRun running(runtimeFolder());
    ASSERT_EQ(running.result, KitStart::Run);
    EXPECT_TRUE(QFileInfo::exists(kitDataFolder()));
    QDir(kitDataFolder()).removeRecursively();

    QObject owner;
    QProcess* second =
        vorkan2test::startProcess(QStringLiteral(MENDLOFT_EXECUTABLE), childEnvironment(), &owner);
    ASSERT_TRUE(second->waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return second->state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(kitDataFolder())); // it ended before setting anything up
    EXPECT_TRUE(running.instance.isHeld());
}

TEST_F(KitTest, TheLockOfAKilledKitIsTakenOver) {
    QObject owner;
    QProcess* killed =
        vorkan2test::startProcess(QStringLiteral(MENDLOFT_EXECUTABLE), childEnvironment(), &owner);
    ASSERT_TRUE(killed->waitForStarted(10000));
    const QString lock = runtimeFolder() + QStringLiteral("/Mendloft.lock");
    // Killed once it holds the lock: the file exists a moment before its owner is written
    // into it, and a lock naming no owner cannot be told from a live one.
    ASSERT_TRUE(waitUntil([&] {
        qint64 pid = 0;
        QString host, app;
        return QLockFile(lock).getLockInfo(&pid, &host, &app) && pid == killed->processId();
    }));
    ::kill(static_cast<pid_t>(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(lock));

    const KitStartRun next(runtimeFolder());
    EXPECT_EQ(next.result, KitStart::Run);
    EXPECT_TRUE(next.instance.isHeld());
}

// Started from its folder, with no DISCWRIGHT_EMULATOR set, the kit finds the emulated
// recorders prepared in the user's own folder, as the main program does: its engine opens
// the drive there.
TEST_F(KitTest, StartedWithoutTheEmulatorVariableTheKitUsesTheUsersEmulatedRecorders) {
    QProcessEnvironment environment = childEnvironment();
    environment.remove(QString::fromLatin1(emu::kEmulatorEnvironmentVariable));
    const std::filesystem::path users =
        std::filesystem::path(environment.value(QStringLiteral("XDG_DATA_HOME")).toStdString()) /
        "discwright" / "emulator";
    emu::DriveConfig config;
    config.letter = 'G';
    config.model = "dvd-rw";
    emu::Emulator(users).addDrive(config);
    const QString driveLock = QString::fromStdString((users / "drive-G" / "lock").string());

    QObject owner;
    QProcess* kit =
        vorkan2test::startProcess(QStringLiteral(MENDLOFT_EXECUTABLE), environment, &owner);
    ASSERT_TRUE(kit->waitForStarted(10000));
    const QString fds = QStringLiteral("/proc/%1/fd").arg(kit->processId());
    const auto opensTheDrive = [&] {
        for (const QFileInfo& fd :
             QDir(fds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == driveLock)
                return true;
        return false;
    };
    waitUntil([&] { return opensTheDrive() || kit->state() != QProcess::Running; }, 60000);
    EXPECT_TRUE(opensTheDrive()) << "the kit's engine did not open the user's emulated drive";
    ASSERT_EQ(kit->state(), QProcess::Running);
    ::kill(static_cast<pid_t>(kit->processId()), SIGKILL);
    EXPECT_TRUE(kit->waitForFinished(10000));
}

TEST_F(KitTest, AMainProgramsSocketWithNoProgramBehindItDoesNotRefuseTheStart) {
    // The socket file of a main program that died: nothing accepts on it.
    const QByteArray path = QFile::encodeName(
        shell::SingleInstance::socketPathFor(QStringLiteral("VORKAN2"), runtimeFolder()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));

    const KitStartRun start(runtimeFolder());
    EXPECT_EQ(start.result, KitStart::Run);
    EXPECT_TRUE(start.prompt.requests().empty());
    EXPECT_TRUE(start.instance.isHeld());
    EXPECT_EQ(start.context.settingsFile(), kitSettingsFile());
    EXPECT_TRUE(start.context.helpFile().isEmpty());
    EXPECT_TRUE(start.context.discLogFile().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(path))); // not the kit's to remove
}

} // namespace
} // namespace kittest
