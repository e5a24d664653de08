// libFuzzer target of the index's round trip, built only with -DSUITE_FUZZ=ON and clang: the
// input is a tree of names, which the backup's index writer writes as an index text and the
// restore page reads back. Names any source folder may hold (IndexRoundTrip.h) come back byte
// for byte, leading and trailing blanks and byte order marks included, the index is accepted,
// and its tree gives each name, read as the restore reads it, the target the name itself
// makes; a broken promise aborts. Seeds (seeds/names) are name lists:
//   index_round_trip_fuzzer -max_len=4000 corpus tests/restore/fuzz/seeds/names

#include "tests/support/FuzzerOptions.h"

#include "IndexOnDisc.h"
#include "tests/restore/IndexRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<restoretest::IndexedName> names =
        restoretest::namesOfInput(std::string_view(reinterpret_cast<const char*>(data), size));
    const QString broken = restoretest::brokenRoundTrip(names);
    indexfuzz::require(broken.isEmpty(), broken);
    return 0;
}
