#pragma once
// Where the restore reads and writes: paths on the backup disc and in the index use "\",
// targets are native paths below the target folder. Index names were checked when the index
// was loaded (isRestorableIndexPath), so every component stays below the target folder.

#include "core/discs/DiscPlace.h"

#include <QChar>
#include <QString>
#include <QStringView>

namespace restore {

// The target folder as the restore joins names to it: its text with one "/" at the end.
QString targetFolderOf(const QString& cellText);

// The target of an index path (a file, a folder or a split file; a trailing "\" is dropped):
// the target folder followed by the path's components joined by "/". With onlyFiles, the
// target folder followed by the path's last component only. "" when the path is not one an
// index may hold.
QString restoreTargetPath(const QString& targetFolder, QStringView indexPath, bool onlyFiles);

// The folder that holds a native path ("/a/b" gives "/a"; "/a" gives "/").
QString parentFolderOf(const QString& nativePath);

// The path on disc shared by a split file's pieces, without the number that ends their names:
// the split file's folder on disc (its Name on Disc, with "\" added when it has none at the
// end) followed by that folder's last component ("big.iso\" gives "big.iso\big.iso").
QString pieceDiscPath(const QString& splitPathOnDisc);

// The name of piece `number` on the disc: the pieces' path, "." and the number in at least
// three digits ("big.iso\big.iso.001", "... .1234").
QString piecePathOnDisc(const QString& pieceDiscPath, int number);

// The file at `pathOnDisc` (the index's Name on Disc, its leading "\" optional) on the disc in
// drive `letter`.
core::DiscPlace discFile(QChar letter, const QString& pathOnDisc);

} // namespace restore
