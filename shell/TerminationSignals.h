#pragma once
// The signals by which the session or the user asks the program to end (SIGTERM, SIGHUP,
// SIGINT), delivered as an ordinary event of the event loop: the handler only writes one
// byte into a pipe, which the loop reads. The main window handles it like the desktop
// session ending, so a running action refuses it. One object per process.

#include <QObject>

class QSocketNotifier;

namespace shell {

class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override; // puts the previous handlers back

    bool isInstalled() const { return notifier_ != nullptr; }

signals:
    void terminationRequested();

private:
    void drain();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace shell
