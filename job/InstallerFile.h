#pragma once
// The restore kit's installer that the program ships and a backup puts onto its first disc
// when the job asks for it: where this program run finds it, whether it is there, and the
// event line that says a job's backup goes without it.

#include "core/grids/EventLine.h"

#include <QString>

namespace core {
class ProgramContext;
}

namespace job {

// The installer in the program's resource folder; empty when that folder is not known.
QString installerFilePath(const core::ProgramContext& context);

// True when the installer can be burnt: the path names something that is not a folder, as
// the planner takes it.
bool installerFileFound(const QString& path);

// The error line of a job that asks for the installer while its file is not there (`path`
// empty: no place is known for it).
core::EventLine missingInstallerLine(const QString& path);

} // namespace job
