#include "engine/emulator/tool/EmulatorTool.h"

#include "engine/emulator/Emulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun run(const testsupport::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--folder", (dir / "emu").string()});
    std::ostringstream out, err;
    const int status = emu::EmulatorTool().run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(EmulatorTool, SetsUpDrivesAndDiscsForPeople) {
    testsupport::TempDir dir;
    EXPECT_EQ(run(dir, {"add", "E"}).status, 0);
    EXPECT_EQ(run(dir, {"add", "f", "cd-rw", "1:0:2"}).status, 0);
    EXPECT_EQ(run(dir, {"blank", "E", "dvd+rw"}).status, 0);
    const ToolRun listed = run(dir, {"list"});
    EXPECT_EQ(listed.out, "E: dvd-rw-dl - dvd+rw, random access\nF: cd-rw - no disc\n");

    const auto drives = emu::Emulator(dir / "emu").drives();
    ASSERT_EQ(drives.size(), 2u);
    ASSERT_TRUE(drives[1].config.address);
    EXPECT_EQ(drives[1].config.address->lun, 2);

    EXPECT_NE(run(dir, {"show", "E"}).out.find("capacity 2295104 sectors"), std::string::npos);
    EXPECT_EQ(run(dir, {"eject", "E:"}).status, 0);
    EXPECT_NE(run(dir, {"list"}).out.find("E: dvd-rw-dl - no disc"), std::string::npos);
}

// Pacing is kept in the drive's folder, where the engine of any process finds it.
TEST(EmulatorTool, PacesADrive) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E"}).status, 0);
    auto paced = [&] {
        return emu::Emulator(dir / "emu").open('E')->snapshot().state.paced;
    };
    EXPECT_FALSE(paced());
    EXPECT_EQ(run(dir, {"pace", "E", "on"}).status, 0);
    EXPECT_TRUE(paced());
    EXPECT_NE(run(dir, {"show", "E"}).out.find("pacing on, 0 buffer underrun(s)"),
              std::string::npos);
    EXPECT_EQ(run(dir, {"pace", "E:", "off"}).status, 0);
    EXPECT_FALSE(paced());
    EXPECT_EQ(run(dir, {"pace", "E", "fast"}).status, 2);
}

TEST(EmulatorTool, RefusesWhatItCannotDo) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E"}).status, 0);
    const std::vector<std::vector<std::string>> bad{
        {"add", "E"},             // taken
        {"add", "B"},             // not C to Z
        {"add", "H", "jukebox"},  // unknown model
        {"blank", "E", "cd-rom"}, // no blank pressed discs
        {"blank", "Q", "cd-r"},   // no such drive
        {"image", "E", (dir / "missing.iso").string()},
        {"frobnicate"},
        {"show"},
    };
    for (const auto& args : bad) {
        const ToolRun r = run(dir, args);
        EXPECT_NE(r.status, 0) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
}

} // namespace
