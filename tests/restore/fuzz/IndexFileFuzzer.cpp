// libFuzzer target of the backup index reader, built only with -DSUITE_FUZZ=ON and clang: the
// input is an index file on a disc, read the way the restore reads it (IndexOnDisc.h). What it
// accepts must keep the format (IndexPromises.h); a broken promise aborts. Seeds are a plain
// index and archives of it without a password, with the traditional encryption and with AES
// (password QX5RTM), made with zip and 7z:
//   restore_index_fuzzer -max_len=20000 corpus tests/restore/fuzz/seeds/index

#include "tests/support/FuzzerOptions.h"

#include "IndexOnDisc.h"

#include "tests/restore/IndexPromises.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList lines;
    if (indexfuzz::readIndexInput(data, size,
                                  [&](QStringView line) { lines.append(line.toString()); }))
        indexfuzz::require(restoretest::brokenIndexPromise(lines).isEmpty(),
                           restoretest::brokenIndexPromise(lines));
    return 0;
}
