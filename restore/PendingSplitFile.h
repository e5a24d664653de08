#pragma once
// The split file whose pieces go on on a later backup disc. It is joined into a temporary file
// of its own in the target's folder, which replaces the target only once every piece is there
// and the joined size is the one the index gives, under the replace decision taken on its
// first disc as it holds then; until then the target stays as it was. The joined file does not
// outlive the restore run that began it, and nothing but it is written.

#include "base/UniqueFd.h"
#include "restore/FileLibrary.h"
#include "restore/ReplaceDecision.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace restore {

struct PendingSplitFile {
    int nextPiece = 0; // the first piece not yet joined (or skipped); 0: nothing pending
    int lastPiece = 0; // number of pieces
    QString targetPath;
    QString discPath;       // the pieces' path on disc without "." and the number (pieceDiscPath)
    int lastDisc = 0;       // the last disc holding pieces
    bool restoring = false; // true: the pieces are joined; false: they are skipped

    // From the split file's row: the row, the disc it begins on, its size and modified stamp.
    int row = 0;
    int firstDisc = 0;
    std::int64_t size = 0;
    std::uint64_t modified = 0;
    // While pieces are joined: the target's folder, opened when the split file's row was
    // restored, and the joined file there, open from its first piece to its last.
    base::UniqueFd folder;
    JoinFile joined;
    // What the replace decision on the first disc saw at the target, held at the rename.
    DecidedTarget decided;

    bool pending() const { return nextPiece > 0; }
    bool joining() const { return joined.valid(); }
};

} // namespace restore
