// libFuzzer target of the play-list reader, built only with -DSUITE_FUZZ=ON and clang: the
// input is a play list, a regular file within the size bound. The reader answers with a format
// error or with at most 10,000 lines, none holding a line end or a TAB, each naming an
// absolute path or nothing; anything else is a crash. Seeds are play lists of any player, or
// those of seeds/lists (every line end, Latin-1):
//   play_list_fuzzer -max_len=20000 corpus tests/job/fuzz/seeds/lists

#include "tests/support/FuzzerOptions.h"

#include "tests/support/FuzzInput.h"

#include "job/PlayList.h"

#include <cstdint>

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::InputFile input;
    const job::PlayListRead read = job::loadListFile(input.hold(data, size));
    if (read.problem != job::PlayListProblem::None) {
        require(read.problem == job::PlayListProblem::Format);
        return 0;
    }
    require(!read.lines.isEmpty() && read.lines.size() <= job::kPlayListMaxLines);
    for (const QString& line : read.lines) {
        require(!line.contains(u'\n') && !line.contains(u'\r') && !line.contains(u'\t'));
        const QString entry = job::playListEntryPath(line, QStringLiteral("/music"));
        require(entry.isEmpty() || entry.startsWith(u'/'));
    }
    return 0;
}
