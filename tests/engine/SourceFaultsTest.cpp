// The source-fault seam the shared library builds from DISCWRIGHT_TEST_SOURCE_FAULTS.

#include "TempFolder.h"

#include "engine/image/FaultInjectingSourceFiles.h"
#include "engine/image/PosixSourceFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using dw::FaultInjectingSourceFiles;
using dw::SourceFault;

TEST(SourceFaults, LinesNameAPathAndWhereItFails) {
    // Lines are "open PATH", "read N PATH" or "change N PATH"; blank lines are skipped, and the
    // path is the rest of the line, spaces, colons and semicolons included.
    const auto faults = FaultInjectingSourceFiles::parse(
        "open /a b/c.txt\n\nread 4096 /d:e;f\nchange 33554432 /g h.bin\n");
    ASSERT_TRUE(faults);
    ASSERT_EQ(faults->size(), 3u);
    EXPECT_EQ((*faults)[0].path, "/a b/c.txt");
    // An open fault carries no offset; read and change faults carry N as `from`, and only change
    // sets `changesFile`.
    EXPECT_FALSE((*faults)[0].from);
    EXPECT_FALSE((*faults)[0].changesFile);
    EXPECT_EQ((*faults)[1].path, "/d:e;f");
    EXPECT_EQ((*faults)[1].from, 4096u);
    EXPECT_FALSE((*faults)[1].changesFile);
    EXPECT_EQ((*faults)[2].path, "/g h.bin");
    EXPECT_EQ((*faults)[2].from, 33554432u);
    EXPECT_TRUE((*faults)[2].changesFile);

    // Each text fails as a whole: a missing or empty path, a number that is absent, negative or
    // followed by letters, an unknown or capitalised keyword, or one bad line after a good one.
    for (const char* malformed :
         {"open", "open ", "read 12", "read x /a", "read -1 /a", "write 0 /a", "read 12x /a",
          "change", "change /a", "change 12", "change 12 ", "change x /a", "change -1 /a",
          "change 12x /a", "Change 12 /a", "open /a\nchange 12"})
        EXPECT_FALSE(FaultInjectingSourceFiles::parse(malformed)) << malformed;
    // An empty text is a valid list of no faults, not a failure.
    EXPECT_EQ(FaultInjectingSourceFiles::parse("")->size(), 0u);
}

TEST(SourceFaults, ChosenSourcesFailOthersRead) {
    testing_support::TempFolder temp;
    const std::string closed = temp.writeFile("closed", "abc");
    const std::string broken = temp.writeFile("broken", std::string(10000, 'b'));
    const std::string fine = temp.writeFile("fine", "fine");
    // Faults given directly: `closed` fails when opened, and `broken` fails from byte 4096 on.
    FaultInjectingSourceFiles files(std::make_unique<dw::PosixSourceFiles>(),
                                    {{closed, std::nullopt}, {broken, 4096}});
    int error = 0;
    EXPECT_EQ(files.open(closed, error), nullptr);
    EXPECT_EQ(error, FaultInjectingSourceFiles::kOpenError);

    auto file = files.open(broken, error);
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> buffer(8192);
    // Bytes 0 to 4095 end just before the fault's offset, so the read succeeds.
    auto result = file->read(buffer.data(), 4096, 0);
    EXPECT_EQ(result.bytes, 4096u);
    EXPECT_EQ(result.error, 0);
    // From 2048, the 2048 bytes before offset 4096 are delivered and the error comes with them.
    result = file->read(buffer.data(), 8192, 2048);
    EXPECT_EQ(result.bytes, 2048u) << "the bytes before the fault arrive";
    EXPECT_EQ(result.error, FaultInjectingSourceFiles::kReadError);
    // A read lying wholly past the offset fails too.
    EXPECT_EQ(file->read(buffer.data(), 10, 5000).error, FaultInjectingSourceFiles::kReadError);

    file = files.open(fine, error);
    ASSERT_NE(file, nullptr);
    result = file->read(buffer.data(), 100, 0);
    // A short read at the end of a file without a fault is no error.
    EXPECT_EQ(result.bytes, 4u);
    EXPECT_EQ(result.error, 0);
}

// The file's bytes as they are on disk now.
std::string onDisk(const std::string& path) {
    // Read through a separate stream, so it shows the file as it is on disk, not through the seam.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Flips every bit of the chosen bytes; flipping twice would restore the original.
std::string inverted(std::string text, std::initializer_list<std::size_t> at) {
    for (const std::size_t i : at)
        text[i] = static_cast<char>(~text[i]);
    return text;
}

// The read whose bytes reach the offset changes both ends of the file on disk before it reads;
// the reads before it see the old file, and the change is made once, whoever opens the file.
TEST(SourceFaults, AChangeIsMadeOnDiskByTheFirstReadThatReachesItsOffset) {
    testing_support::TempFolder temp;
    std::string before(10000, 'm');
    before.front() = 'F';
    before.back() = 'L';
    const std::string changing = temp.writeFile("changing", before);
    const std::string single = temp.writeFile("single", "s");
    const std::string after = inverted(before, {0, before.size() - 1});
    FaultInjectingSourceFiles files(std::make_unique<dw::PosixSourceFiles>(),
                                    {{changing, 5000, true}, {single, 0, true}});
    int error = 0;
    auto file = files.open(changing, error);
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> buffer(before.size());
    const auto bytes = [&](std::size_t from, std::size_t length) {
        return std::string(reinterpret_cast<const char*>(buffer.data()) + from, length);
    };

    // Bytes 0 to 4999 stop just short of offset 5000, so no change is made.
    auto result = file->read(buffer.data(), 5000, 0); // ends just before the offset
    EXPECT_EQ(result.bytes, 5000u);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(bytes(0, 5000), before.substr(0, 5000));
    EXPECT_EQ(onDisk(changing), before) << "no read reached the offset yet";

    // This read, from 4096 to the end, reaches offset 5000: the file is changed on disk first and
    // then read, so the bytes from 4096 on come from the changed file.
    result = file->read(buffer.data() + 4096, before.size() - 4096, 4096);
    EXPECT_EQ(result.bytes, before.size() - 4096);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(onDisk(changing), after);
    EXPECT_EQ(bytes(0, before.size()), before.substr(0, 1) + after.substr(1))
        << "a torn copy: the old first byte, the new last one";

    // A fresh open reads the changed file whole; had the change been made again, the doubled
    // inversion would have restored the old ends.
    file = files.open(changing, error);
    ASSERT_NE(file, nullptr);
    result = file->read(buffer.data(), before.size(), 0);
    EXPECT_EQ(result.bytes, before.size());
    EXPECT_EQ(bytes(0, before.size()), after);
    EXPECT_EQ(onDisk(changing), after) << "changed once only";

    // A one-byte file: its one byte is inverted once.
    file = files.open(single, error);
    ASSERT_NE(file, nullptr);
    // With offset 0 the first read reaches it: the one byte is inverted and only 1 byte comes back
    // for the 10 asked.
    result = file->read(buffer.data(), 10, 0);
    EXPECT_EQ(result.bytes, 1u);
    EXPECT_EQ(bytes(0, 1), inverted("s", {0}));
    EXPECT_EQ(onDisk(single), inverted("s", {0}));
}

// A change that cannot be made fails the read that should have made it, with its errno: the
// file cannot pass for a changed one.
TEST(SourceFaults, AChangeThatCannotBeMadeFailsItsRead) {
    testing_support::TempFolder temp;
    const std::string gone = temp.writeFile("gone", std::string(8192, 'g'));
    FaultInjectingSourceFiles files(std::make_unique<dw::PosixSourceFiles>(), {{gone, 4096, true}});
    int error = 0;
    auto file = files.open(gone, error);
    ASSERT_NE(file, nullptr);
    // The change has to open the file by its name again, which now fails with ENOENT.
    std::filesystem::remove(gone); // the open file reads on; its name no longer opens
    std::vector<std::uint8_t> buffer(8192);
    EXPECT_EQ(file->read(buffer.data(), 4096, 0).bytes, 4096u);
    // This read reaches offset 4096, so it fails with that errno and delivers no bytes.
    const auto result = file->read(buffer.data(), 4096, 4096);
    EXPECT_EQ(result.bytes, 0u);
    EXPECT_EQ(result.error, ENOENT);
}

} // namespace
