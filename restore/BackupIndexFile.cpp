/*
 * Opens one backup index file at a place and feeds its text to an IndexTextParser, either from the
 * zip entry named after the file or from the file read as plain text. The text goes to the parser
 * in pieces of at most kPassBytes, with the optional pass callback after each one, so a long load
 * lets events through. The optional reserve callback gets a size hint first. The IndexFileLoad
 * result tells whether something stood at the place, whether the text failed to read or parse, and
 * whether the name marks a differential index.
 */
#include "restore/BackupIndexFile.h"

#include "core/files/FileHelpers.h"
#include "restore/FileLibrary.h"
#include "restore/IndexArchive.h"

#include <vector>

namespace restore {

namespace {

// The text between two passes of the events: some hundred lines, a few milliseconds.
constexpr std::size_t kPassBytes = std::size_t{64} << 10;

// The file name at the end of a disc path or a native path.
QString fileNameOf(const QString& path) {
    // lastIndexOf gives -1 when neither separator occurs, so the whole path is the name:
    // "a/b\\c.bdx" gives "c.bdx", and "c.bdx" stays as it is.
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(separator + 1);
}

bool readPlainText(const SourceFile& file, const ArchiveBytesSink& sink) {
    std::vector<char> buffer(static_cast<std::size_t>(kCopyBlockSize));
    int error = 0;
    for (std::int64_t offset = 0;;) {
        // A negative count is a read failure, which loadWith reports as a format error.
        const std::int64_t n = file.read(offset, buffer, error);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!sink({buffer.data(), static_cast<std::size_t>(n)}))
            return false;
        offset += n;
    }
}

} // namespace

bool isDifferentialIndexName(const QString& path) {
    // ")}.bdx" is six characters, so the seventh from the end is the type letter; a path shorter
    // than seven characters is never differential.
    return path.size() >= 7 && path[path.size() - 7] == u'D';
}

namespace {

IndexFileLoad loadWith(const IndexFile& index, const QString& password, IndexTextParser& parser,
                       const std::function<void(std::int64_t bytes)>& reserve,
                       const std::function<void()>& pass) {
    IndexFileLoad load;
    load.exists = true;
    const std::optional<SourceFile>& file = index.file;
    // A 150 KiB chunk is split into 64, 64 and 22 KiB pieces, with pass called after each; the
    // first piece the parser refuses stops the feed.
    const auto feed = [&parser, &pass](std::span<const char> bytes) {
        while (!bytes.empty()) {
            const std::span<const char> piece = bytes.first(std::min(bytes.size(), kPassBytes));
            if (!parser.feed(piece))
                return false;
            if (pass)
                pass();
            bytes = bytes.subspan(piece.size());
        }
        return true;
    };
    bool read = false;
    if (file && FileLibrary::isZipArchive(*file)) {
        read = readIndexEntry(*file, fileNameOf(index.path), password, feed, reserve);
    } else if (file) {
        // The hint is capped at kMaxIndexTextBytes.
        if (reserve)
            reserve(std::min(file->size(), kMaxIndexTextBytes));
        read = readPlainText(*file, feed);
    }
    // With exists still true, a folder standing at the place (file empty) or an unreadable text
    // ends here as a format error, with differential left unset.
    if (!read) {
        load.formatError = true;
        return load;
    }
    load.differential = isDifferentialIndexName(index.path);
    // finish can still find a format error after every piece was accepted.
    load.formatError = !parser.finish();
    return load;
}

IndexFileLoad openAndLoad(const core::SourcePlace& place, core::DiscAccess& discs,
                          const QString& password, IndexTextParser& parser,
                          const std::function<void(std::int64_t bytes)>& reserve,
                          const std::function<void()>& pass) {
    const std::optional<IndexFile> index = openIndexFile(place, discs);
    // Nothing stands at the place: the default load, with exists false.
    if (!index)
        return {};
    return loadWith(*index, password, parser, reserve, pass);
}

} // namespace

std::optional<IndexFile> openIndexFile(const core::SourcePlace& place, core::DiscAccess& discs) {
    int error = 0;
    IndexFile index{core::textOf(place), SourceFile::open(place, discs, error)};
    if (index.file)
        return index;
    // Not opened: a folder or a file that cannot be read stands there all the same; a disc's
    // entry is missing when the disc access opens nothing.
    if (const auto* native = std::get_if<QString>(&place); native && core::fileExists(*native))
        return index;
    // A folder at the place counts as standing there, so its load reports a format error rather
    // than a missing file.
    if (error == EISDIR)
        return index;
    return std::nullopt;
}

IndexFileLoad loadBackupIndexFile(const IndexFile& index, const QString& password,
                                  const IndexTextTarget& target) {
    IndexTextParser parser(target.appendLine);
    return loadWith(index, password, parser, target.reserve, target.pass);
}

IndexFileLoad loadBackupIndexFile(const core::SourcePlace& place, core::DiscAccess& discs,
                                  const QString& password,
                                  const IndexTextParser::LineSink& appendLine) {
    IndexTextParser parser(appendLine);
    return openAndLoad(place, discs, password, parser, {}, {});
}

IndexFileLoad loadBackupIndexFile(const core::SourcePlace& place, core::DiscAccess& discs,
                                  const QString& password, const IndexTextTarget& target) {
    IndexTextParser parser(target.appendLine);
    return openAndLoad(place, discs, password, parser, target.reserve, target.pass);
}

} // namespace restore
