#pragma once
// The folders below a restore's target folder, reached from the target folder's descriptor
// without following any link. A backup disc names what the restore makes below its target; a
// link standing where one of those folders goes, planted before the restore or swapped in while
// it runs, must never lead a write outside the target. Each folder is opened as a real folder
// relative to the one above it, so the check and the use of a folder cannot be separated.

#include "base/UniqueFd.h"
#include "restore/FileCalls.h"

#include <QStringView>

namespace restore {

// The folder `relative` ("a/b"; "" for `root` itself) below the folder open as `root`: its
// descriptor, or an invalid one with the errno in `error`: ELOOP when a link stands where a
// folder of the path goes (the link is left as it is), ENOTDIR when something else does,
// ENOENT when a folder is missing and `create` is false. With `create`, missing folders are
// made (mode 0777 less the umask) and each made folder is opened as the others are;
// `existing`, when given, receives how many components of the path stood there already (all of
// them when nothing was made).
//
// The whole path is opened with one openat2 where the kernel has it; otherwise (and to make
// missing folders) the path is walked component by component with O_NOFOLLOW | O_DIRECTORY.
// `onRootMount`, when given, tells whether the open showed the folder to lie on the mount of
// `root` (false when it crosses a mount point or the walk cannot tell). `calls` has every call
// filled (withSystemCalls).
base::UniqueFd openFolderBeneath(int root, QStringView relative, bool create,
                                 const FileCalls& calls, int& error, int* existing = nullptr,
                                 bool* onRootMount = nullptr);

} // namespace restore
