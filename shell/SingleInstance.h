#pragma once
// One running copy of a program per user. The program holds a lock file in the user's
// runtime folder for its whole run; the lock of a copy that crashed or was killed is
// taken over (its process is gone). The main program also listens on a local socket
// beside the lock, which only the same user can reach: the restore kit probes it to find
// out whether the main program runs, and a "show" request on it shows the main window
// (nothing in the suite sends one). A second copy never connects: it just ends.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace shell {

class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // programName: "VORKAN2" or "Mendloft"; runtimeFolder: "" for the user's runtime folder.
    explicit SingleInstance(const QString& programName, const QString& runtimeFolder = QString(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; false when another copy holds it (or the folder cannot be used,
    // in which case running a second copy cannot be ruled out either).
    bool acquire();
    bool isHeld() const { return lock_ && lock_->isLocked(); }

    // Starts the socket, once the lock is held: a socket file left by a copy that died is
    // removed first. False when it cannot listen.
    bool listen();
    bool isListening() const;

    QString lockPath() const;
    QString socketPath() const;

    // The user's runtime folder (private to the user).
    static QString defaultRuntimeFolder();
    // The socket of a program in a runtime folder.
    static QString socketPathFor(const QString& programName, const QString& runtimeFolder);

signals:
    // A peer asked for the main window.
    void showRequested();

private:
    void answerPeer();

    QString programName_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

// The restore kit's test: true when the main program's socket answers within the time.
bool isMainProgramRunning(int timeoutMs = 300, const QString& runtimeFolder = QString());

} // namespace shell
