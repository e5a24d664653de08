// libFuzzer target of the backup index reader, built only with -DSUITE_FUZZ=ON and clang, and
// run by hand: the input is an index file on a disc, read the way the restore reads it (an
// archive when it begins like one, else the plain text), with the format check. Seeds are
// index files of the backup's writer, or archives made with any zip tool:
//   printf 'VORKAN2.0\tjob\t1\t3\t0\t20091201103000\t0\t0\t1\t1\r\n' > idx
//   printf '2\ta\t\t3\t2\t20091201103000\t\t\t\t1\r\n' >> idx
//   zip -P QX5RTM corpus/seed.zip idx
//   restore_index_fuzzer corpus

#include "core/testing/FakeDiscAccess.h"
#include "core/testing/ScopedHelperHosts.h"
#include "restore/BackupIndexFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = QStringLiteral("E:\\_VORKAN{idx(2009-12-01-10-30-F)}.bdx");
    auto discs = std::make_shared<core::FakeDiscAccess>();
    discs->insertDisc(u'E', {});
    discs->addFile(u'E', path.mid(2),
                   QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    core::HelperHosts hosts = core::ScopedHelperHosts::testHosts();
    hosts.discs = discs;
    const core::ScopedHelperHosts installed(hosts);
    std::size_t lines = 0;
    (void)restore::LoadBackupIndexFile(path, QStringLiteral("QX5RTM"),
                                       [&](QStringView) { ++lines; });
    return 0;
}
