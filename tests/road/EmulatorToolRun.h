#pragma once
// The emulator's control tool run as a user runs it: the program itself, in the test's
// environment, so that it works on the emulator folder DISCWRIGHT_EMULATOR names.

#include <QString>
#include <QStringList>

namespace roadtest {

// Runs `discwright-emulator ARGUMENTS` and returns what it printed; a test failure when it
// fails.
QString runEmulatorTool(const QStringList& arguments);

// The name under which the shelf keeps the disc labelled "Backup #N", as `discs` lists it;
// "" (and a test failure) unless there is exactly one.
QString shelvedBackupDisc(int disc);

// The names of the discs that the tool's output says it took out onto the shelf.
QStringList shelvedNames(const QString& toolOutput);

} // namespace roadtest
