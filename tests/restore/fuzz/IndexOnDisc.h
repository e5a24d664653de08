#pragma once
// What the index fuzzers share: the input as an index file on the disc in drive E, held in
// memory, and loaded the way the restore page loads it (an archive when it begins like one, else
// the plain text, with the archive password and the format check), each line as read into an
// index table that makes the tree's rows as the lines come (IndexAsRead.h).
//
// A plain text goes to the index text parser directly, in pieces and within small limits
// (readIndexInput): loaded from the disc, every run would take the loader's 256 KiB read
// buffer, which under the address sanitizer costs more than all the rest, and would hand the
// parser an input in one piece, so a line split between two reads would never be met. A text
// that is accepted is also put into an archive, as the backup puts its index (without the
// password, whose key derivation would cost more than the rest), and loaded from the disc
// (readEveryWay): a text changed at random seldom stays inside an archive whose checksum still
// holds, so this is how the program's road through an archive meets the texts it accepts. Only
// those: a load from an archive costs some thirty plain ones.

#include "core/program/ProgramWide.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "restore/BackupIndexFile.h"
#include "restore/IndexTextParser.h"
#include "tests/restore/IndexAsRead.h"

#include <QString>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace indexfuzz {

inline void require(bool promise, const QString& what) {
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", qPrintable(what));
        std::abort();
    }
}

// The discs the loads read: one disc in drive E, for the whole run (the United States locale
// with it).
inline core::FakeDiscAccess& discInDriveE() {
    static const core::ScopedDisplayLocale locale;
    static core::FakeDiscAccess discs;
    static const bool inserted = (discs.insertDisc(u'E', {}), true);
    (void)inserted;
    return discs;
}

// The index file on the disc.
inline const core::DiscPlace kIndexFile{
    u'E', QStringLiteral("\\_VORKAN{Photos(2009-12-01-10-30-F)}.bdx")};

inline restore::IndexFileLoad loadIndexFile(const std::uint8_t* data, std::size_t size,
                                            const restore::IndexTextTarget& target) {
    discInDriveE().addFile(
        u'E', kIndexFile.pathOnDisc,
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return restore::loadBackupIndexFile(kIndexFile, discInDriveE(), QStringLiteral("QX5RTM"),
                                        target);
}

// True when the input begins like a zip archive, as FileLibrary::isZipArchive tells one.
inline bool isArchive(const std::uint8_t* data, std::size_t size) {
    return size >= 4 &&
           (std::memcmp(data, "PK\x03\x04", 4) == 0 || std::memcmp(data, "PK\x05\x06", 4) == 0);
}

// The text as an archive of one entry named as the index file, compressed at level 9; "" when
// libzip cannot make one.
inline std::string archiveOf(const std::uint8_t* data, std::size_t size) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer); // the archive's close would free it
    const QByteArray name = kIndexFile.pathOnDisc.mid(1).toUtf8();
    zip_source_t* entry = zip_source_buffer(archive, data, size, 0);
    const zip_int64_t index =
        entry ? zip_file_add(archive, name.constData(), entry, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0)
        zip_source_free(entry); // else the archive's
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                              ZIP_CM_DEFLATE, 9) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    std::string bytes;
    if (zip_source_open(buffer) == 0) {
        char chunk[4096];
        for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, static_cast<std::size_t>(n));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

// Reads the input as the restore page reads an index file into `read`: an archive (as
// FileLibrary::isZipArchive tells one) from the disc, a plain text by the parser. True when the
// index is accepted.
inline bool readIndexInput(const std::uint8_t* data, std::size_t size,
                           restoretest::IndexAsRead& read) {
    const restore::IndexTextTarget target = read.target();
    if (isArchive(data, size)) {
        const restore::IndexFileLoad load = loadIndexFile(data, size, target);
        require(load.exists, QStringLiteral("the index file is found"));
        return !load.formatError;
    }
    // Limits an input of libFuzzer's length can pass: the text, a line, the lines.
    restore::IndexTextParser parser(target.appendLine, {16 << 10, 2 << 10, 200});
    target.reserve(static_cast<std::int64_t>(size));
    // Pieces whose length follows the input's length, from one byte to whole inputs.
    const std::size_t piece = 1 + size % 4099;
    for (std::size_t offset = 0; offset < size; offset += piece)
        if (!parser.feed(
                {reinterpret_cast<const char*>(data) + offset, std::min(piece, size - offset)}))
            return false;
    return parser.finish();
}

// Reads the input as the restore page reads an index file, and a plain text it accepts also put
// into an archive, which must give the same lines: `check` gets each accepted reading.
template <typename Check>
void readEveryWay(const std::uint8_t* data, std::size_t size, const Check& check) {
    restoretest::IndexAsRead read(core::kRestoreKitInstallerName);
    if (!readIndexInput(data, size, read))
        return;
    check(read);
    if (isArchive(data, size))
        return;
    const std::string archive = archiveOf(data, size);
    require(!archive.empty(), QStringLiteral("libzip makes an archive of the text"));
    restoretest::IndexAsRead fromArchive(core::kRestoreKitInstallerName);
    const restore::IndexFileLoad load =
        loadIndexFile(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size(),
                      fromArchive.target());
    require(!load.formatError, QStringLiteral("a text read as it is is read from an archive"));
    require(fromArchive.lines == read.lines,
            QStringLiteral("a text gives the same lines from an archive"));
    check(fromArchive);
}

} // namespace indexfuzz
