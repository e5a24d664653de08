// libFuzzer target of the backup index reader, built only with -DSUITE_FUZZ=ON and clang: the
// input is an index file on a disc, read the way the restore page reads it, and an accepted
// plain text also from an archive of it (IndexOnDisc.h). What it accepts must keep the format, line
// by line as read (IndexPromises.h); a broken promise aborts. Seeds are a plain index and archives
// of it without a password, with the traditional encryption and with AES (password QX5RTM), made
// with zip and 7z, and archives of indexes whose names are not ASCII or stand beside an installer
// and a split file:
//   restore_index_fuzzer -max_len=20000 corpus tests/restore/fuzz/seeds/index

#include "tests/support/FuzzerOptions.h"

#include "IndexOnDisc.h"

#include "tests/restore/IndexPromises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    indexfuzz::readEveryWay(data, size, [](const restoretest::IndexAsRead& read) {
        const QString broken = restoretest::brokenIndexPromise(read.lines);
        indexfuzz::require(broken.isEmpty(), broken);
    });
    return 0;
}
