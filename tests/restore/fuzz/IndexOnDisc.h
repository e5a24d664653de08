#pragma once
// What the index fuzzers share: the input as an index file on the disc in drive E, held in
// memory, and loaded the way the restore loads it (an archive when it begins like one, else the
// plain text, with the archive password and the format check).

#include "core/testing/FakeDiscAccess.h"
#include "core/testing/ScopedHelperHosts.h"
#include "restore/BackupIndexFile.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace indexfuzz {

inline void require(bool promise, const QString& what) {
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", qPrintable(what));
        std::abort();
    }
}

// The restore's hosts with one disc in drive E, installed for the whole run.
inline core::FakeDiscAccess& discInDriveE() {
    static const auto discs = [] {
        auto made = std::make_shared<core::FakeDiscAccess>();
        made->insertDisc(u'E', {});
        return made;
    }();
    static const core::ScopedHelperHosts installed([] {
        core::HelperHosts hosts = core::ScopedHelperHosts::testHosts();
        hosts.discs = discs;
        return hosts;
    }());
    return *discs;
}

inline restore::IndexFileLoad loadIndexFile(const std::uint8_t* data, std::size_t size,
                                            const restore::IndexTextParser::LineSink& sink) {
    static const QString path = QStringLiteral("E:\\_VORKAN{Photos(2009-12-01-10-30-F)}.bdx");
    discInDriveE().addFile(
        u'E', path.mid(2),
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return restore::LoadBackupIndexFile(path, QStringLiteral("QX5RTM"), sink);
}

} // namespace indexfuzz
