/*
 * Sets and clears Qt's application-wide wait cursor; override cursors stack, so each show needs
 * one restore.
 */
#include "core/ui/QtBusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace core {

void QtBusyPointer::show() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtBusyPointer::restore() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace core
