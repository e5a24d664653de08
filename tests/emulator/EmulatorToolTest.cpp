/*
 * Exercises the emulator's command-line tool on a temporary folder, mostly in-process through
 * EmulatorTool::run, checking exit status and the exact text on stdout and stderr, then
 * cross-checking the folder through emu::Emulator. A few tests go through runTool instead, where
 * the process environment matters. The second half covers the shelf: blanking, imaging, ejecting
 * or removing a written disc moves its image and state into emu/shelf under a label-and-minute
 * name, which load, save and discard then take. Test discs are ISO images made by genisoimage and
 * read back with isoinfo, so both must be on the PATH.
 */
#include "emulator/tool/EmulatorTool.h"

#include "emulator/Emulator.h"
#include "emulator/tool/ShelfName.h"
#include "tests/emulator/ToolProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Everything one tool call produced: its exit status and all it wrote to each stream.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Each call builds a new EmulatorTool, so whatever one command leaves for the next lives in the
// emu folder under dir; args is taken by value so --folder can be put in front.
ToolRun run(const testsupport::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--folder", (dir / "emu").string()});
    std::ostringstream out, err;
    const int status = emu::EmulatorTool().run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(EmulatorTool, SetsUpDrivesAndDiscsForPeople) {
    testsupport::TempDir dir;
    EXPECT_EQ(run(dir, {"add", "E"}).status, 0);
    // Lower-case f is taken as F, and the third argument becomes the drive's address, whose last
    // field is the LUN checked below.
    EXPECT_EQ(run(dir, {"add", "f", "cd-rw", "1:0:2"}).status, 0);
    EXPECT_EQ(run(dir, {"blank", "E", "dvd+rw"}).status, 0);
    const ToolRun listed = run(dir, {"list"});
    // E was given no model and is listed as dvd-rw-dl; its dvd+rw disc is listed as random access.
    EXPECT_EQ(listed.out, "E: dvd-rw-dl - dvd+rw, random access\nF: cd-rw - no disc\n");

    const auto drives = emu::Emulator(dir / "emu").drives();
    ASSERT_EQ(drives.size(), 2u);
    // drives[1] is F, the second drive listed.
    ASSERT_TRUE(drives[1].config.address);
    EXPECT_EQ(drives[1].config.address->lun, 2);

    EXPECT_NE(run(dir, {"show", "E"}).out.find("capacity 2295104 sectors"), std::string::npos);
    // A trailing colon on the letter is accepted.
    EXPECT_EQ(run(dir, {"eject", "E:"}).status, 0);
    EXPECT_NE(run(dir, {"list"}).out.find("E: dvd-rw-dl - no disc"), std::string::npos);
}

// Pacing is kept in the drive's folder, where the engine of any process finds it.
TEST(EmulatorTool, PacesADrive) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E"}).status, 0);
    // A new Emulator for each look, so the answer comes from the drive folder the tool wrote, not
    // from anything held in this process.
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
    // An unknown pacing word is a usage error, status 2, unlike the status 1 of a refused action.
    EXPECT_EQ(run(dir, {"pace", "E", "fast"}).status, 2);
}

TEST(EmulatorTool, RefusesWhatItCannotDo) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E"}).status, 0);
    // Each command fails for a different reason, from a taken letter to a missing argument; the
    // test needs only a nonzero status and some text on stderr.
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
    // Lower case and a colon together still name F.
    const ToolRun removed = run(dir, {"remove", "f:"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed drive F: and its disc\n");
    EXPECT_EQ(run(dir, {"list"}).out, "E: dvd-rw-dl - no disc\n");
    // Removing takes the drive's folder with it, so F can be added again with another model.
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
    // resize_file makes an 800,000,000-byte file without writing its contents; the tool takes it
    // for a dvd-rom disc, which the cd-rw drive refuses.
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
    // Each reason is the whole stderr line after the program name, and args[2] tells which case
    // failed.
    for (const auto& [args, reason] : cases) {
        const ToolRun r = run(dir, args);
        EXPECT_EQ(r.status, 1) << args[2];
        EXPECT_EQ(r.err, "discwright-emulator: " + reason + "\n");
    }
    // None of the refusals left a disc in either drive.
    EXPECT_EQ(run(dir, {"list"}).out, "E: cd-rw - no disc\nF: dvd-rom - no disc\n");
    EXPECT_EQ(run(dir, {"blank", "F", "dvd+r"}).status, 0) << "a reader takes a blank disc";
}

TEST(EmulatorTool, WithoutAFolderUsesTheUsersOwn) {
    testsupport::TempDir dir;
    // runTool's second argument adjusts the tool's environment: -u drops a variable and NAME=value
    // sets one.
    const std::string data = "XDG_DATA_HOME=" + dir.path().string();
    // With DISCWRIGHT_EMULATOR unset and XDG_DATA_HOME set, the folder is
    // XDG_DATA_HOME/discwright/emulator.
    EXPECT_EQ(emutest::runTool("add G cd-rw", "-u DISCWRIGHT_EMULATOR " + data),
              "added drive G: (cd-rw) in " + (dir / "discwright/emulator/drive-G").string() + "\n");
    // Without XDG_DATA_HOME the folder falls back to HOME/.local/share/discwright/emulator, and a
    // folder with no drives is reported rather than refused.
    EXPECT_EQ(emutest::runTool("list", "-u DISCWRIGHT_EMULATOR -u XDG_DATA_HOME HOME=" +
                                           dir.path().string() + "/home"),
              "no emulated drives in " + (dir / "home/.local/share/discwright/emulator").string() +
                  "\n");
    // DISCWRIGHT_EMULATOR set but empty switches the drives off, and the tool exits with an error
    // that names --folder.
    EXPECT_EQ(emutest::runTool("list", "DISCWRIGHT_EMULATOR= " + data),
              "discwright-emulator: the emulated recorders are switched off (DISCWRIGHT_EMULATOR "
              "is empty); give --folder\n[exit 512]");
}

} // namespace

// --- the shelf of discs taken out ---

namespace {

namespace fs = std::filesystem;

// The whole file in binary, as a byte string for exact comparison.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An ISO 9660/Joliet image with the label `label`, made by an independent writer.
fs::path makeIso(const testsupport::TempDir& dir, const std::string& label,
                 const std::string& content, const std::string& extra = {}) {
    // The source folder and the image are both named after content, so two calls in one dir need
    // different content; the single file.txt holds content as text.
    const fs::path source = dir / ("source-" + content);
    fs::create_directories(source);
    std::ofstream(source / "file.txt") << content;
    const fs::path iso = dir / (content + ".iso");
    // extra goes in before -o, which lets a caller pass multi-session options; a failing
    // genisoimage only fails the expectation, and the path is returned anyway.
    const std::string command = "genisoimage -quiet -J -V '" + label + "' " + extra + " -o '" +
                                iso.string() + "' '" + source.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return iso;
}

// A CD-R written by a recorder: one closed session holding `iso`, still appendable.
emu::MediumState writtenCd(const fs::path& iso) {
    // The closed session is sized in whole sectors, so a trailing partial sector of the image
    // would not be counted.
    emu::MediumState medium = emu::MediumState::blank(emu::MediumKind::CdR);
    medium.addClosedSession(static_cast<std::uint32_t>(fs::file_size(iso) / 2048));
    return medium;
}

void putWrittenDisc(const testsupport::TempDir& dir, char letter, const fs::path& iso) {
    // Inserts the state and image through the library, bypassing the tool, so no shelf is involved
    // in putting the disc in.
    emu::Emulator(dir / "emu").open(letter)->insert(writtenCd(iso), iso);
}

// Runs discs and keeps the text before " - " on each line; a line without it, such as the
// empty-shelf message, adds nothing.
std::vector<std::string> shelfNames(const testsupport::TempDir& dir) {
    std::vector<std::string> names;
    std::istringstream listed(run(dir, {"discs"}).out);
    for (std::string line; std::getline(listed, line);)
        if (line.find(" - ") != std::string::npos)
            names.push_back(line.substr(0, line.find(" - ")));
    return names;
}

// Captures the shelf name: the label Backup #1, then a four-digit year, two-digit month and day,
// and the hour and minute joined by a dot.
const std::regex kShelvedAs(
    R"re(took the disc out of E: onto the shelf as "(Backup #1 \d{4}-\d\d-\d\d \d\d\.\d\d)"\n)re");

// No command puts a written disc away unkept: blank, image, eject and remove take it out onto
// the shelf first, whole.
TEST(EmulatorToolShelf, KeepsTheWrittenDiscWhateverTakesItOut) {
    // A fresh dir per command, so each run starts with an empty shelf; blank needs a disc kind and
    // image a second ISO.
    for (const std::string command : {"blank", "image", "eject", "remove"}) {
        SCOPED_TRACE(command);
        testsupport::TempDir dir;
        ASSERT_EQ(run(dir, {"add", "E", "cd-rw"}).status, 0);
        const fs::path iso = makeIso(dir, "Backup #1", "first");
        putWrittenDisc(dir, 'E', iso);
        std::vector<std::string> args{command, "E"};
        if (command == "blank")
            args.push_back("cd-r");
        if (command == "image")
            args.push_back(makeIso(dir, "Other", "other").string());

        const ToolRun r = run(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::smatch shelved;
        ASSERT_TRUE(std::regex_search(r.out, shelved, kShelvedAs)) << r.out;
        // Exactly one disc is on the shelf, under the name the tool printed.
        EXPECT_EQ(shelfNames(dir), std::vector<std::string>{shelved[1]});
        EXPECT_EQ(run(dir, {"discs"}).out,
                  shelved[1].str() + " - cd-r, appendable, 1 closed session(s)\n");
        const fs::path kept = dir / "emu" / "shelf" / shelved[1].str();
        // The shelved copy is the image byte for byte, and its state parses back to what was
        // inserted.
        EXPECT_EQ(readFile(kept / "medium.img"), readFile(iso));
        EXPECT_EQ(emu::MediumState::parse(readFile(kept / "medium.state")), writtenCd(iso));
    }
}

TEST(EmulatorToolShelf, LetsABlankDiscGo) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E", "dvd-rw"}).status, 0);
    ASSERT_EQ(run(dir, {"blank", "E", "dvd+rw"}).status, 0);
    // A blank disc already in E is replaced without being shelved.
    EXPECT_EQ(run(dir, {"blank", "E", "dvd-r"}).out, "loaded a blank dvd-r disc into E:\n");
    EXPECT_EQ(run(dir, {"eject", "E"}).out, "took the blank disc out of E:\n");
    EXPECT_EQ(run(dir, {"eject", "E"}).out, "no disc in E:\n");
    // After ejecting a blank disc and then no disc, the shelf is still empty.
    EXPECT_EQ(run(dir, {"discs"}).out,
              "no discs on the shelf in " + (dir / "emu" / "shelf").string() + "\n");
}

// A disc of two sessions comes back from the shelf as it went: its state, every sector, and
// the name of its last session's label.
TEST(EmulatorToolShelf, LoadsADiscBackWithAllItsSessions) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E", "cd-rw"}).status, 0);
    ASSERT_EQ(run(dir, {"add", "F", "dvd-rw"}).status, 0);
    const fs::path first = makeIso(dir, "Backup #0", "first");
    emu::MediumState medium = writtenCd(first);
    // Adding the second session first gives its start address, which genisoimage needs before it
    // can make the second image.
    medium.addClosedSession(1); // sized below, once the second session is made
    const std::uint32_t second = medium.tracks[1].start;
    const fs::path secondIso =
        makeIso(dir, "Backup #1", "second",
                "-C 0," + std::to_string(second) + " -M '" + first.string() + "'");
    medium.tracks[1].recorded = static_cast<std::uint32_t>(fs::file_size(secondIso) / 2048);
    std::string disc = readFile(first);
    // Zeros fill the gap between the end of the first session and the second session's start, so
    // each session sits at its own address in disc.img.
    disc.resize(std::size_t{second} * 2048, '\0');
    disc += readFile(secondIso);
    std::ofstream(dir / "disc.img", std::ios::binary) << disc;
    emu::Emulator(dir / "emu").open('E')->insert(medium, dir / "disc.img");

    std::smatch shelved;
    const std::string out = run(dir, {"eject", "E"}).out;
    ASSERT_TRUE(std::regex_search(out, shelved, kShelvedAs)) << out;
    // The dvd-rw drive F takes the cd-r disc; the name is passed exactly as it was printed.
    const ToolRun loaded = run(dir, {"load", "F:", shelved[1]});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.out, "loaded \"" + shelved[1].str() + "\" into F:\n");
    EXPECT_TRUE(shelfNames(dir).empty()) << "the disc left the shelf";

    const auto drive = emu::Emulator(dir / "emu").open('F');
    const auto snapshot = drive->snapshot();
    ASSERT_TRUE(snapshot.medium);
    // The state compares equal with what was inserted, and below every sector through the end of
    // the second session reads back unchanged.
    EXPECT_EQ(*snapshot.medium, medium);
    EXPECT_EQ(snapshot.medium->discStatus(), emu::DiscStatus::Incomplete) << "appendable";
    const auto sectors = drive->readImage(0, static_cast<std::uint32_t>(disc.size() / 2048));
    EXPECT_TRUE(std::string(sectors.begin(), sectors.end()) == disc);
}

// The image written out is the disc's sectors, byte for byte, and an independent reader opens
// it.
TEST(EmulatorToolShelf, SavesADiscAsAnImageFile) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E", "cd-rw"}).status, 0);
    const fs::path iso = makeIso(dir, "Backup #1", "first");
    putWrittenDisc(dir, 'E', iso);
    // The comma operator runs eject first, then hands dir to shelfNames; at(0) is the one disc
    // that eject shelved.
    const std::string name = shelfNames((run(dir, {"eject", "E"}), dir)).at(0);
    const fs::path saved = dir / "saved.iso";
    const ToolRun r = run(dir, {"save", name, saved.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "saved \"" + name + "\" as " + saved.string() + " (" +
                         std::to_string(fs::file_size(iso) / 2048) + " sectors)\n");
    EXPECT_TRUE(readFile(saved) == readFile(iso));
    // isoinfo reads the Joliet tree and the volume descriptor; the label must survive as the
    // volume id.
    const std::string listing = emutest::runCommand("isoinfo -J -f -i '" + saved.string() + "'");
    EXPECT_EQ(listing, "/file.txt\n");
    const std::string volume = emutest::runCommand("isoinfo -d -i '" + saved.string() + "'");
    EXPECT_NE(volume.find("Volume id: Backup #1\n"), std::string::npos) << volume;
    EXPECT_EQ(shelfNames(dir), std::vector<std::string>{name}) << "saving keeps the disc";

    EXPECT_EQ(run(dir, {"discard", name}).out, "discarded \"" + name + "\"\n");
    EXPECT_TRUE(shelfNames(dir).empty());
    // Discarding empties the shelf folder but leaves the folder itself.
    EXPECT_TRUE(fs::is_empty(dir / "emu" / "shelf"));
}

// Discs of the same label taken out in the same minute get names of their own; a label from a
// disc never names a path outside the shelf.
TEST(EmulatorToolShelf, NamesEachDiscSafelyAndOnce) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E", "cd-rw"}).status, 0);
    const fs::path iso = makeIso(dir, "Backup #1", "first");
    // The same label three times within one minute; the three names must all differ.
    for (int disc = 0; disc < 3; ++disc) {
        putWrittenDisc(dir, 'E', iso);
        ASSERT_EQ(run(dir, {"eject", "E"}).status, 0);
    }
    const auto names = shelfNames(dir);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);

    putWrittenDisc(dir, 'E', makeIso(dir, "../../x", "hostile"));
    const std::string out = run(dir, {"eject", "E"}).out;
    // ../../x becomes _._.._x: the leading dot and each slash turn into _, so the disc lands
    // inside the shelf.
    EXPECT_NE(out.find("onto the shelf as \"_._.._x "), std::string::npos) << out;
    // Only drive-E and shelf are in emu, so nothing was written outside the shelf.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "emu"), fs::directory_iterator()), 2)
        << "drive-E and shelf only";

    const std::time_t when = 1'800'000'000;
    // "Unlabelled disc" is 15 characters long, so substr(15) leaves just the time part that every
    // name ends with.
    const std::string minute = emu::shelfName("", when).substr(15);
    // Pairs of disc label and safe label: slashes, a leading dot or dash, a tab and each invalid
    // UTF-8 byte become _, outer spaces go, an empty label gets a default, and labels are cut to
    // 64 bytes without splitting a character; 63 x plus the 2-byte é is 65 bytes, so é is dropped,
    // while 31 x plus two é is 35 bytes and kept whole.
    const std::pair<std::string, std::string> labels[] = {
        {"Backup #1", "Backup #1"},
        {"a/b\\c", "a_b\\c"},
        {"..", "_."},
        {"-rf", "_rf"},
        {"  tab\there  ", "tab_here"},
        {"\xff\xfe", "__"},
        {"", "Unlabelled disc"},
        {std::string(70, 'x'), std::string(64, 'x')},
        {std::string(31, 'x') + "\xc3\xa9\xc3\xa9", std::string(31, 'x') + "\xc3\xa9\xc3\xa9"},
        {std::string(63, 'x') + "\xc3\xa9", std::string(63, 'x')},
    };
    for (const auto& [label, safe] : labels) {
        EXPECT_EQ(emu::shelfLabel(label), safe) << label;
        // A count appends " (2)" after the time part.
        EXPECT_EQ(emu::shelfName(label, when, 2), safe + minute + " (2)");
    }
}

TEST(EmulatorToolShelf, RefusesWhatItCannotDo) {
    testsupport::TempDir dir;
    ASSERT_EQ(run(dir, {"add", "E", "dvd-rw"}).status, 0);
    ASSERT_EQ(run(dir, {"add", "G", "cd-rw"}).status, 0);
    ASSERT_EQ(run(dir, {"blank", "E", "dvd-r"}).status, 0);
    emu::MediumState dvd = emu::MediumState::blank(emu::MediumKind::DvdR);
    const fs::path iso = makeIso(dir, "Backup #2", "dvd");
    dvd.addClosedSession(static_cast<std::uint32_t>(fs::file_size(iso) / 2048));
    emu::Emulator(dir / "emu").open('E')->insert(dvd, iso);
    // The DVD-R goes onto the shelf, leaving E empty, while G keeps a written CD.
    const std::string name = shelfNames((run(dir, {"eject", "E"}), dir)).at(0);
    putWrittenDisc(dir, 'G', makeIso(dir, "Backup #1", "cd"));
    // The tail that every no-such-disc message ends with.
    const std::string notThere = " on the shelf (discwright-emulator discs lists them)";

    // Names that are path components, such as . or .., or that reach a drive folder are simply not
    // on the shelf, and saving into a missing folder names the file and the system's reason.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"load", "G", name},
         "drive G: (cd-rw) cannot take a dvd-r disc; it takes cd-rom, cd-r, cd-rw"},
        {{"load", "G", "Backup #9"}, "no disc named \"Backup #9\"" + notThere},
        {{"load", "E", "../drive-G"}, "no disc named \"../drive-G\"" + notThere},
        {{"load", "E", "."}, "no disc named \".\"" + notThere},
        {{"save", "..", (dir / "x.iso").string()}, "no disc named \"..\"" + notThere},
        {{"discard", "Backup #9"}, "no disc named \"Backup #9\"" + notThere},
        {{"save", name, (dir / "no folder" / "x.iso").string()},
         "cannot write the image file " + (dir / "no folder" / "x.iso").string() +
             ": No such file or directory"},
    };
    for (const auto& [args, reason] : cases) {
        const ToolRun r = run(dir, args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "discwright-emulator: " + reason + "\n");
        // Each refusal happens before anything moves, so nothing is printed on stdout, G's disc
        // stays in and the shelved disc stays shelved.
        EXPECT_EQ(r.out, "") << "nothing was taken out";
    }
    EXPECT_EQ(shelfNames(dir), std::vector<std::string>{name});
    EXPECT_EQ(run(dir, {"list"}).out,
              "E: dvd-rw - no disc\nG: cd-rw - cd-r, appendable, 1 closed session(s)\n");
    // load without a disc name is a usage error, status 2.
    EXPECT_EQ(run(dir, {"load", "E"}).status, 2);
}

} // namespace
