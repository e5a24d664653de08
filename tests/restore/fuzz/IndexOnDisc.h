#pragma once
// What the index fuzzers share: the input as an index file on the disc in drive E, held in
// memory, and loaded the way the restore loads it (an archive when it begins like one, else the
// plain text, with the archive password and the format check).
//
// A plain text goes to the index text parser directly, in pieces and within small limits
// (readIndexInput): loaded from the disc, every run would take the loader's 256 KiB read
// buffer, which under the address sanitizer costs more than all the rest, and would hand the
// parser an input in one piece, so a line split between two reads would never be met.

#include "core/testing/FakeDiscAccess.h"
#include "core/testing/ScopedMachineDiscs.h"
#include "restore/BackupIndexFile.h"
#include "restore/IndexTextParser.h"

#include <QString>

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

// The machine's discs: one disc in drive E, installed for the whole run.
inline core::FakeDiscAccess& discInDriveE() {
    static const auto discs = [] {
        auto made = std::make_shared<core::FakeDiscAccess>();
        made->insertDisc(u'E', {});
        return made;
    }();
    static const core::ScopedMachineDiscs installed(discs);
    return *discs;
}

inline restore::IndexFileLoad loadIndexFile(const std::uint8_t* data, std::size_t size,
                                            const restore::IndexTextParser::LineSink& sink) {
    static const QString path = QStringLiteral("E:\\_VORKAN{Photos(2009-12-01-10-30-F)}.bdx");
    discInDriveE().addFile(
        u'E', path.mid(2),
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return restore::loadBackupIndexFile(path, discInDriveE(), QStringLiteral("QX5RTM"), sink);
}

// Reads the input as the restore reads an index file: an archive (as FileLibrary::isZipArchive
// tells one) from the disc, a plain text by the parser. True when the index is accepted.
inline bool readIndexInput(const std::uint8_t* data, std::size_t size,
                           const restore::IndexTextParser::LineSink& sink) {
    if (size >= 4 &&
        (std::memcmp(data, "PK\x03\x04", 4) == 0 || std::memcmp(data, "PK\x05\x06", 4) == 0)) {
        const restore::IndexFileLoad load = loadIndexFile(data, size, sink);
        require(load.exists, QStringLiteral("the index file is found"));
        return !load.formatError;
    }
    // Limits an input of libFuzzer's length can pass: the text, a line, the lines.
    restore::IndexTextParser parser(sink, {16 << 10, 2 << 10, 200});
    // Pieces whose length follows the input's length, from one byte to whole inputs.
    const std::size_t piece = 1 + size % 4099;
    for (std::size_t offset = 0; offset < size; offset += piece)
        if (!parser.feed(
                {reinterpret_cast<const char*>(data) + offset, std::min(piece, size - offset)}))
            return false;
    return parser.finish();
}

} // namespace indexfuzz
