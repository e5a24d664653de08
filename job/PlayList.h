#pragma once
// M3U play lists as the import reads them: one entry per line; blank lines and lines
// beginning with "#" (after trimming) are skipped. An entry beginning with "/" is an
// absolute path; any other is taken relative to the play list's folder.

#include <QString>
#include <QStringList>

#include <optional>

namespace job {

inline constexpr int kPlayListMaxLines = 10000;

// The lines of the play list, or nothing when it cannot be read, is empty, has more
// than 10,000 lines or a TAB in any line. UTF-8, or Latin-1 when the bytes are not
// UTF-8; CR LF, LF and CR line ends.
std::optional<QStringList> LoadListFile(const QString& path);

// The path a line names, or "" for a blank or comment line.
QString PlayListEntryPath(const QString& line, const QString& playListFolder);

} // namespace job
