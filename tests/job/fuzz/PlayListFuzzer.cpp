// libFuzzer target of the play-list reader, built only with -DSUITE_FUZZ=ON and clang: the
// input is a play list. The reader answers with nothing or with at most 10,000 lines, none
// holding a line end or a TAB, each naming an absolute path or nothing; anything else is a
// crash. Seeds are play lists of any player, or seeds/list.m3u:
//   play_list_fuzzer -max_len=20000 corpus tests/job/fuzz/seeds

#include "job/PlayList.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool promise) {
    if (!promise)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("list.m3u"));
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const auto lines = job::LoadListFile(path);
    if (!lines)
        return 0;
    require(!lines->isEmpty() && lines->size() <= job::kPlayListMaxLines);
    for (const QString& line : *lines) {
        require(!line.contains(u'\n') && !line.contains(u'\r') && !line.contains(u'\t'));
        const QString entry = job::PlayListEntryPath(line, dir.path());
        require(entry.isEmpty() || entry.startsWith(u'/'));
    }
    return 0;
}
