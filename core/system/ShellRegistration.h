#pragma once
// Making the program known to the desktop, at every start of the main program: a
// desktop entry (no arguments and no MimeType, so opening a job file from the file
// manager does not start the program) and a MIME package naming ".jbf" files
// "Backup Job File" with their icon. Each file is written on its own, only when its
// content changed; failures are ignored.

#include <QString>

namespace core {

class ProgramContext;
class Launcher;

inline const QString kJobMimeType = QStringLiteral("application/x-hoardwell2dvd-job");
inline const QString kJobIconName = QStringLiteral("application-x-hoardwell2dvd-job");

// The desktop entry's text; the executable quoted by the desktop-entry rules.
QString desktopEntryText(const QString& title, const QString& executablePath,
                         const QString& iconPath);

// The MIME package's text.
QString jobMimePackageText();

// An argument of an Exec line, quoted and escaped so that no character of the path
// changes what is started.
QString quoteExecArgument(const QString& argument);

// Writes into dataHome (the user's XDG data folder):
// applications/vorkan2.desktop, mime/packages/vorkan2-job.xml (and starts
// update-mime-database when that changed) and the job file icon under
// icons/hicolor/scalable/mimetypes.
void registerShellEntries(const ProgramContext& context, const QString& executablePath,
                          Launcher& launcher, const QString& dataHome);

// The same into the user's XDG data folder.
void registerShellEntries(const ProgramContext& context, const QString& executablePath,
                          Launcher& launcher);

} // namespace core
