// The per-user lock and socket of the main program, in this process.

#include "shell/SingleInstance.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>

#include <sys/wait.h>
#include <unistd.h>

namespace shell {
namespace {

// The folder is built from dir, which is declared first and so exists by then; each test gets its
// own folder for lock and socket files.
class SingleInstanceTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
};

TEST_F(SingleInstanceTest, OnlyOneCopyHoldsTheLock) {
    {
        SingleInstance first(QStringLiteral("VORKAN2"), folder);
        ASSERT_TRUE(first.acquire());
        SingleInstance second(QStringLiteral("VORKAN2"), folder);
        EXPECT_FALSE(second.acquire());
        // A copy whose acquire failed cannot listen either, even though the holder never opened
        // its socket.
        EXPECT_FALSE(second.listen());
        // Another program's lock is its own.
        SingleInstance kit(QStringLiteral("Mendloft"), folder);
        // Locks are per name: a different name in the same folder acquires alongside the held
        // lock.
        EXPECT_TRUE(kit.acquire());
    }
    SingleInstance later(QStringLiteral("VORKAN2"), folder);
    EXPECT_TRUE(later.acquire());
}

TEST_F(SingleInstanceTest, TheLockOfADeadCopyIsTakenOverAndItsSocketReplaced) {
    SingleInstance probe(QStringLiteral("VORKAN2"), folder);
    // The lock must be taken by another process that then ends, leaving a lock file whose owner no
    // longer runs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A copy that takes the lock and dies without letting it go.
        QLockFile lock(probe.lockPath());
        // tryLock(0) returns at once; the exit code tells the parent whether the child held the
        // lock.
        const bool locked = lock.tryLock(0);
        ::_exit(locked ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(probe.lockPath()));
    // A plain file at the socket path stands for a socket left behind with no listener.
    QFile leftover(probe.socketPath()); // a socket file nobody listens on
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // With a 300 ms wait, neither the dead owner's lock nor the leftover file counts as a running
    // program.
    EXPECT_FALSE(isMainProgramRunning(300, folder));

    SingleInstance instance(QStringLiteral("VORKAN2"), folder);
    ASSERT_TRUE(instance.acquire());
    // Listening must replace the leftover file at the socket path, after which the probe finds a
    // live program.
    ASSERT_TRUE(instance.listen());
    EXPECT_TRUE(isMainProgramRunning(2000, folder));
}

TEST_F(SingleInstanceTest, TheSocketAnswersTheProbeAndAShowRequest) {
    auto instance = std::make_unique<SingleInstance>(QStringLiteral("VORKAN2"), folder);
    ASSERT_TRUE(instance->acquire());
    ASSERT_TRUE(instance->listen());
    // The socket file must carry no group or other read and write bits, so only its owning user
    // can connect.
    EXPECT_EQ(QFile::permissions(instance->socketPath()) &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    QSignalSpy shows(instance.get(), &SingleInstance::showRequested);

    QLocalSocket other;
    other.connectToServer(instance->socketPath());
    ASSERT_TRUE(other.waitForConnected(2000));
    // The first client's "hello" must not count as a show request; only the peer's "show" does,
    // hence a count of one.
    other.write("hello\n");
    QLocalSocket peer;
    peer.connectToServer(instance->socketPath());
    ASSERT_TRUE(peer.waitForConnected(2000));
    peer.write("show\n");
    // The bytes must be sent before waiting; shows.wait runs the event loop that lets the instance
    // read them.
    ASSERT_TRUE(peer.waitForBytesWritten(2000));
    ASSERT_TRUE(shows.wait(5000));
    EXPECT_EQ(shows.count(), 1);

    const QString socket = instance->socketPath();
    // Destroying the instance removes its socket file, after which the probe finds nothing
    // running.
    instance.reset();
    EXPECT_FALSE(QFile::exists(socket));
    EXPECT_FALSE(isMainProgramRunning(300, folder));
}

} // namespace
} // namespace shell
