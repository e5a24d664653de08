/*
 * Keeps one copy of a program per user: acquire() takes a lock file in the runtime folder, and
 * listen() then opens a local socket beside it that answers a "show" request with showRequested().
 * isMainProgramRunning() only tests whether the main program's socket accepts a connection. Both
 * sides build the socket path with socketPathFor from a program name and a folder, where an empty
 * folder means defaultRuntimeFolder.
 */
#include "shell/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace shell {

namespace {

const QString kMainProgramName = QStringLiteral("VORKAN2");
// At most 16 bytes of a request are read and then trimmed, so "show" followed by a newline still
// matches.
constexpr qint64 kLongestRequest = 16;

} // namespace

SingleInstance::SingleInstance(const QString& programName, const QString& runtimeFolder,
                               QObject* parent)
    : QObject(parent), programName_(programName),
      folder_(runtimeFolder.isEmpty() ? defaultRuntimeFolder() : runtimeFolder) {}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close(); // removes the socket file before the lock goes
}

QString SingleInstance::defaultRuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // No usable runtime folder: the per-user cache folder is private too.
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                 QStringLiteral("/VORKAN2-runtime");
        QDir().mkpath(folder);
        // Owner-only permissions keep other users out of the fallback folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

QString SingleInstance::socketPathFor(const QString& programName, const QString& runtimeFolder) {
    return runtimeFolder + u'/' + programName + QStringLiteral(".socket");
}

QString SingleInstance::lockPath() const {
    return folder_ + u'/' + programName_ + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const {
    return socketPathFor(programName_, folder_);
}

bool SingleInstance::acquire() {
    if (isHeld())
        return true;
    lock_ = std::make_unique<QLockFile>(lockPath());
    // A lock is stale only when the process that wrote it is gone, however old it is:
    // a program may run for weeks in the tray.
    lock_->setStaleLockTime(0);
    // A zero timeout makes tryLock return at once instead of waiting for the other copy.
    return lock_->tryLock(0);
}

bool SingleInstance::listen() {
    if (!isHeld())
        return false;
    if (isListening())
        return true;
    // A server that exists but no longer listens is replaced.
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::answerPeer);
    // Holding the lock, any socket file there is a dead copy's.
    QLocalServer::removeServer(socketPath());
    return server_->listen(socketPath());
}

bool SingleInstance::isListening() const {
    return server_ && server_->isListening();
}

void SingleInstance::answerPeer() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            const QByteArray request = peer->read(kLongestRequest).trimmed();
            if (request == "show")
                emit showRequested();
            // The peer is dropped after one read, whether it asked for "show" or not; its
            // disconnected signal then frees it.
            peer->disconnectFromServer();
        });
    }
}

bool isMainProgramRunning(int timeoutMs, const QString& runtimeFolder) {
    const QString folder =
        runtimeFolder.isEmpty() ? SingleInstance::defaultRuntimeFolder() : runtimeFolder;
    QLocalSocket probe;
    probe.connectToServer(SingleInstance::socketPathFor(kMainProgramName, folder));
    if (!probe.waitForConnected(timeoutMs))
        return false;
    probe.disconnectFromServer();
    return true;
}

} // namespace shell
