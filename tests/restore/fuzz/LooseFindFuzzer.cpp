// libFuzzer target of the restore's guard against a loose find, built only with -DSUITE_FUZZ=ON
// and clang: the input is a crafted pair of an index and a disc (LooseFindPromise.h), every name
// of the index looked up on the disc through the restore's discs. A loose find must be taken
// only for the one name of the index that owns its look-alike key; a broken promise aborts.
// Seeds are pairs of names that differ in letter case, trailing dots or a version suffix, on
// discs with and without Joliet names:
//   restore_loose_find_fuzzer -max_len=4000 corpus tests/restore/fuzz/seeds/loose

#include "tests/support/FuzzerOptions.h"

#include "tests/restore/LooseFindPromise.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const restoretest::LooseFindCheck check = restoretest::checkLooseFindPair(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (!check.broken.isEmpty()) {
        std::fprintf(stderr, "broken promise: %s\n", qPrintable(check.broken));
        std::abort();
    }
    return 0;
}
