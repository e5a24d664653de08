// libFuzzer target of the emulated drive folder's texts, built only with -DSUITE_FUZZ=ON and
// clang. The input's first byte chooses the text (DriveTextPromises.h: the medium state, the
// drive state, the drive configuration, a fault rule, a medium source), the rest is the text.
// What a parser accepts writes a text that parses to the same value and writes the same text
// again; a broken promise aborts. Seeds (seeds/texts) are texts the emulator wrote:
//   drive_texts_fuzzer -max_len=8000 corpus tests/emulator/fuzz/seeds

#include "tests/support/FuzzerOptions.h"

#include "tests/emulator/DriveTextPromises.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string broken = emutest::brokenTextPromise(
        data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!broken.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
