#pragma once
// A file that cannot be read is renamed aside, never overwritten, so that what it still holds
// can be recovered: "<name>.damaged-<stamp>", with "-2", "-3" ... when that name is taken (by a
// file, a folder or a link, even a broken one).

#include <QString>

namespace core {

// Renames `path` to its first free set-aside name with `stamp` (the date and time as its owner
// writes them); the new name, or "" when the rename failed.
QString renameAside(const QString& path, const QString& stamp);

} // namespace core
