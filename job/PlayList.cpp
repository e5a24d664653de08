/*
 * Reads a play list into checked lines and turns one line into a full path. loadListFile reads at
 * most kPlayListMaxBytes, maps each failed read to a problem, bounds the line count before and
 * after splitting, and refuses a TAB in any line. The import then passes each line, with the
 * list's folder, to playListEntryPath.
 */
#include "job/PlayList.h"

#include "core/discs/SourcePlace.h"
#include "core/files/RegularFile.h"

#include <QStringDecoder>

namespace job {

namespace {

PlayListRead refused(PlayListProblem problem, const QString& error = QString()) {
    PlayListRead result;
    result.problem = problem;
    result.error = error;
    return result;
}

// Line ends, CR LF counted once. Each ends a line, so a file with more has more lines.
qsizetype lineEnds(const QByteArray& bytes) {
    // Example: "a\r\nb\rc" has one LF and one lone CR, so 2; the CR before the LF is not counted a
    // second time.
    qsizetype ends = bytes.count('\n');
    for (qsizetype at = bytes.indexOf('\r'); at >= 0; at = bytes.indexOf('\r', at + 1)) {
        if (at + 1 == bytes.size() || bytes[at + 1] != '\n')
            ++ends;
    }
    return ends;
}

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 byte makes the whole file Latin-1, where every byte is a character.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

PlayListRead loadListFile(const QString& path) {
    const core::FileRead file = core::readRegularFile(path, kPlayListMaxBytes);
    switch (file.status) {
    case core::FileReadStatus::Read:
        break;
    case core::FileReadStatus::NotRegularFile:
        return refused(PlayListProblem::NotRegularFile, file.error);
    case core::FileReadStatus::TooLarge:
        return refused(PlayListProblem::TooLarge, file.error);
    case core::FileReadStatus::Unreadable:
        return refused(PlayListProblem::Unreadable, file.error);
    case core::FileReadStatus::Missing:
        return refused(PlayListProblem::Format);
    }
    // Counted before the text is split, which would hold a string per line.
    if (lineEnds(file.bytes) > kPlayListMaxLines)
        return refused(PlayListProblem::Format);
    QString text = decode(file.bytes);
    // CR LF is replaced first, so it becomes one line end, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // An empty file splits into one empty piece, is left with none, and is refused.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Rechecked after the split: 10,000 line ends followed by more text give 10,001 lines.
    if (lines.isEmpty() || lines.size() > kPlayListMaxLines)
        return refused(PlayListProblem::Format);
    for (const QString& line : lines) {
        if (line.contains(u'\t'))
            return refused(PlayListProblem::Format);
    }
    PlayListRead result;
    result.lines = std::move(lines);
    return result;
}

QString playListEntryPath(const QString& line, const QString& playListFolder) {
    const QString entry = line.trimmed();
    if (entry.isEmpty() || entry.startsWith(u'#'))
        return {};
    if (core::isNativePath(entry))
        return entry;
    // Read against the play list's own folder, never against the working folder.
    if (!core::isNativePath(playListFolder))
        return {};
    // Example: "/" and "a.mp3" give "/a.mp3"; "/music" and "a.mp3" give "/music/a.mp3".
    if (playListFolder.endsWith(u'/'))
        return playListFolder + entry;
    return playListFolder + u'/' + entry;
}

} // namespace job
