// libFuzzer target of the job file above its grid file, built only with -DSUITE_FUZZ=ON and
// clang: the input is a job file (".jbf"), kept in memory. What is read as a job keeps the job
// file's promises (JobFilePromises.h: signature, name, option string, written again the same,
// each item's source read into a place by the rules of a disc place and of a full path, or none,
// and only the full paths of this machine given to the planner); a broken promise aborts. Seeds
// (seeds/jobs) are job files as the backup program writes them, one with sources on drive
// letters and on look-alikes of them, one with sources that name no place:
//   job_file_fuzzer -max_len=20000 corpus tests/job/fuzz/seeds/jobs

#include "tests/support/FuzzerOptions.h"

#include "tests/job/JobFilePromises.h"
#include "tests/support/FuzzInput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::InputFile input;
    static const QString again = fuzzsupport::memoryFolder().filePath(QStringLiteral("again.jbf"));
    const QString broken = jobtest::brokenJobFilePromise(input.hold(data, size), again);
    fuzzsupport::require(broken.isEmpty(), qPrintable(broken));
    return 0;
}
