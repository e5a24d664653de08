#pragma once
// The split file whose pieces go on on a later backup disc. It is joined into a temporary file
// of its own in the target's folder, which replaces the target only once every piece is there
// and the joined size is the one the index gives; until then the target stays as it was. The
// joined file does not outlive the restore run that began it, and nothing but it is written.

#include "base/UniqueFd.h"
#include "restore/FileLibrary.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace restore {

struct PendingSplitFile {
    int NextPiece = 0; // the first piece not yet joined (or skipped); 0: nothing pending
    int LastPiece = 0; // number of pieces
    QString TargetPath;
    QString DiscPath;       // the pieces' path on disc without "." and the number (pieceDiscPath)
    int LastDisc = 0;       // the last disc holding pieces
    bool Restoring = false; // true: the pieces are joined; false: they are skipped

    // From the split file's row: the disc it begins on, its size and modified stamp.
    int FirstDisc = 0;
    std::int64_t Size = 0;
    std::uint64_t Modified = 0;
    // While pieces are joined: the target's folder, opened when the split file's row was
    // restored, and the joined file there, open from its first piece to its last.
    base::UniqueFd Folder;
    JoinFile Joined;

    bool pending() const { return NextPiece > 0; }
    bool joining() const { return Joined.valid(); }
};

} // namespace restore
