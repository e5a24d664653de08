#include "engine/emulator/tool/EmulatorTool.h"

#include "engine/emulator/Emulator.h"
#include "tests/emulator/ToolProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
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

TEST(EmulatorTool, RemovesADriveWithItsDisc) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E"}).status, 0);
    ASSERT_EQ(run(dir, {"add", "F", "dvd-rw"}).status, 0);
    ASSERT_EQ(run(dir, {"blank", "F", "dvd-r"}).status, 0);
    const ToolRun removed = run(dir, {"remove", "f:"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed drive F: and its disc\n");
    EXPECT_EQ(run(dir, {"list"}).out, "E: dvd-rw-dl - no disc\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "emu" / "drive-F"));
    EXPECT_EQ(run(dir, {"add", "F", "cd-rw"}).status, 0) << "the letter is free again";

    const ToolRun missing = run(dir, {"remove", "G"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "discwright-emulator: no emulated drive G:\n");
}

// One line that names the file or the drive, never the text of a raw exception.
TEST(EmulatorTool, SaysInOneLineWhyADiscCannotGoIn) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E", "cd-rw"}).status, 0);
    ASSERT_EQ(run(dir, {"add", "F", "dvd-rom"}).status, 0);
    const std::string missing = (dir / "missing.iso").string();
    std::filesystem::create_directory(dir / "folder.iso");
    const std::string folder = (dir / "folder.iso").string();
    std::ofstream(dir / "big.iso").close();
    std::filesystem::resize_file(dir / "big.iso", 800'000'000); // sparse, larger than a CD
    const std::string big = (dir / "big.iso").string();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"image", "E", missing},
         "cannot read the image file " + missing + ": No such file or directory"},
        {{"image", "E", folder}, "cannot read the image file " + folder + ": Is a directory"},
        {{"blank", "E", "dvd-rw"},
         "drive E: (cd-rw) cannot take a dvd-rw disc; it takes cd-rom, cd-r, cd-rw"},
        {{"image", "E", big},
         "drive E: (cd-rw) cannot take a dvd-rom disc; it takes cd-rom, cd-r, cd-rw"},
    };
    for (const auto& [args, reason] : cases) {
        const ToolRun r = run(dir, args);
        EXPECT_EQ(r.status, 1) << args[2];
        EXPECT_EQ(r.err, "discwright-emulator: " + reason + "\n");
    }
    EXPECT_EQ(run(dir, {"list"}).out, "E: cd-rw - no disc\nF: dvd-rom - no disc\n");
    EXPECT_EQ(run(dir, {"blank", "F", "dvd+r"}).status, 0) << "a reader takes a blank disc";
}

TEST(EmulatorTool, WithoutAFolderUsesTheUsersOwn) {
    testsupport::TempDir dir;
    const std::string data = "XDG_DATA_HOME=" + dir.path().string();
    EXPECT_EQ(emutest::runTool("add G cd-rw", "-u DISCWRIGHT_EMULATOR " + data),
              "added drive G: (cd-rw) in " + (dir / "discwright/emulator/drive-G").string() + "\n");
    EXPECT_EQ(emutest::runTool("list", "-u DISCWRIGHT_EMULATOR -u XDG_DATA_HOME HOME=" +
                                           dir.path().string() + "/home"),
              "no emulated drives in " + (dir / "home/.local/share/discwright/emulator").string() +
                  "\n");
    EXPECT_EQ(emutest::runTool("list", "DISCWRIGHT_EMULATOR= " + data),
              "discwright-emulator: the emulated recorders are switched off (DISCWRIGHT_EMULATOR "
              "is empty); give --folder\n[exit 512]");
}

} // namespace
