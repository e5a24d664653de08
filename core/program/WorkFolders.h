#pragma once
// The work folder (the context's temp folder) and the work subfolders of the data folder.

#include "core/program/Program.h"

#include <QString>

namespace core {

class ProgramContext;

// The private per-user work folder (~/.cache/VORKAN2/work), made when missing, with a
// trailing "/"; "" when it cannot be made or is not a real folder of this user that
// others cannot enter. Large index files must fit, so it is not the runtime folder.
QString getTempFolder(Program program);

// When the temp folder is not an existing folder: the data folder's TEMP (made when missing;
// the restore kit only takes an existing one), else the data folder itself.
void ensureTempFolder(ProgramContext& context);

// Makes the data folder's subfolders TMP and LOG when missing.
void ensureWorkFolders(const ProgramContext& context);

// The temp folder from getTempFolder with its fallbacks, ending in "/", and the work subfolders.
void setWorkFolder(ProgramContext& context);

// Creates (or empties) the file "Dummy" in the data folder's TMP, made when missing,
// and returns its path. Never follows a link planted under that name.
QString createDummyFile(const ProgramContext& context);

} // namespace core
