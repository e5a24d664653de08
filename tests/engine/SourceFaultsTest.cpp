// The source-fault seam the shared library builds from DISCWRIGHT_TEST_SOURCE_FAULTS.

#include "TempFolder.h"

#include "engine/image/FaultInjectingSourceFiles.h"
#include "engine/image/PosixSourceFiles.h"

#include <gtest/gtest.h>

namespace {

using dw::FaultInjectingSourceFiles;
using dw::SourceFault;

TEST(SourceFaults, LinesNameAPathAndWhereItFails) {
    const auto faults = FaultInjectingSourceFiles::parse("open /a b/c.txt\n\nread 4096 /d:e;f\n");
    ASSERT_TRUE(faults);
    ASSERT_EQ(faults->size(), 2u);
    EXPECT_EQ((*faults)[0].path, "/a b/c.txt");
    EXPECT_FALSE((*faults)[0].from);
    EXPECT_EQ((*faults)[1].path, "/d:e;f");
    EXPECT_EQ((*faults)[1].from, 4096u);

    for (const char* malformed :
         {"open", "open ", "read 12", "read x /a", "read -1 /a", "write 0 /a", "read 12x /a"})
        EXPECT_FALSE(FaultInjectingSourceFiles::parse(malformed)) << malformed;
    EXPECT_EQ(FaultInjectingSourceFiles::parse("")->size(), 0u);
}

TEST(SourceFaults, ChosenSourcesFailOthersRead) {
    testing_support::TempFolder temp;
    const std::string closed = temp.writeFile("closed", "abc");
    const std::string broken = temp.writeFile("broken", std::string(10000, 'b'));
    const std::string fine = temp.writeFile("fine", "fine");
    FaultInjectingSourceFiles files(std::make_unique<dw::PosixSourceFiles>(),
                                    {{closed, std::nullopt}, {broken, 4096}});
    int error = 0;
    EXPECT_EQ(files.open(closed, error), nullptr);
    EXPECT_EQ(error, FaultInjectingSourceFiles::kOpenError);

    auto file = files.open(broken, error);
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> buffer(8192);
    auto result = file->read(buffer.data(), 4096, 0);
    EXPECT_EQ(result.bytes, 4096u);
    EXPECT_EQ(result.error, 0);
    result = file->read(buffer.data(), 8192, 2048);
    EXPECT_EQ(result.bytes, 2048u) << "the bytes before the fault arrive";
    EXPECT_EQ(result.error, FaultInjectingSourceFiles::kReadError);
    EXPECT_EQ(file->read(buffer.data(), 10, 5000).error, FaultInjectingSourceFiles::kReadError);

    file = files.open(fine, error);
    ASSERT_NE(file, nullptr);
    result = file->read(buffer.data(), 100, 0);
    EXPECT_EQ(result.bytes, 4u);
    EXPECT_EQ(result.error, 0);
}

} // namespace
