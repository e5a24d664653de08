/*
 * Implements the event pump over the running Qt application's event loop.
 */
#include "QtEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace core {

void QtEventPump::processEvents() {
    QCoreApplication::processEvents();
}

void QtEventPump::waitFor(std::chrono::milliseconds slice) {
    QEventLoop loop;
    // A nested loop that quits on a one-shot timer keeps delivering events for the whole wait
    // instead of sleeping.
    QTimer::singleShot(slice, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace core
