#pragma once
// M3U play lists as the import reads them: one entry per line; blank lines and lines
// beginning with "#" (after trimming) are skipped. An entry beginning with "/" is an
// absolute path; any other is taken relative to the play list's folder.

#include <QString>
#include <QStringList>

namespace job {

inline constexpr int kPlayListMaxLines = 10000;
// 10,000 lines of a full path (4,096 bytes) each, with their line ends, fit in 40 MB.
inline constexpr qint64 kPlayListMaxBytes = qint64(40) << 20;

enum class PlayListProblem {
    None,
    NotRegularFile, // a FIFO, a device or a folder: never read
    TooLarge,       // more than kPlayListMaxBytes
    Unreadable,     // the system refused to open or read it (a link loop, no permission)
    Format,         // missing, empty, more than 10,000 lines or a TAB in a line
};

struct PlayListRead {
    PlayListProblem problem = PlayListProblem::None;
    QStringList lines; // when there is no problem
    QString error;     // why a file that is not regular, too large or unreadable was not read
};

// The lines of the play list. UTF-8, or Latin-1 when the bytes are not UTF-8; CR LF, LF
// and CR line ends.
PlayListRead loadListFile(const QString& path);

// The full path a line names, or "" for a blank or comment line and for a relative entry of a
// play list whose folder is no full path.
QString playListEntryPath(const QString& line, const QString& playListFolder);

} // namespace job
