// Images written by the peer tools (genisoimage, xorriso, mkudffs) from the fixture tree,
// read back through the reader: names under Joliet, plain ISO 9660 and ISO 9660:1999, labels,
// times, contents, reads at offsets, the UDF bridge and a later session.

#include "VolumeTree.h"

#include "tests/engine/FixtureTree.h"
#include "tests/engine/ImageBytes.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/ToolRunner.h"

#include "discfs/DiscNames.h"
#include "discfs/ImageFileSource.h"
#include "discfs/IsoVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace testing_support;
using discfstest::openImage;
using discfstest::readVolumeTree;

// Written into the fixture's readme.txt in SetUp and then compared with modifiedUtc in the Joliet
// and plain ISO tests, so each tool's copy of the time is checked on its way back.
constexpr std::int64_t kReadmeTime = 1'600'000'000; // 2020-09-13 12:26:40 UTC

// Members are built in declaration order, so temp exists before tree and tools are built from it;
// each test gets its own folder, fixture tree and tool runner.
class PeerImages : public ::testing::Test {
protected:
    void SetUp() override {
        // 7z is needed only by expectAsSevenZipReadsIt, yet a missing copy skips every test here,
        // because GTEST_SKIP in SetUp skips the test body.
        for (const char* tool : {"genisoimage", "xorriso", "mkudffs", "7z"})
            if (findTool(tool).empty())
                GTEST_SKIP() << tool << " is not installed; the peer tools write the images";
        // The tree member is already built when SetUp runs, so the file exists here and the tools
        // later copy this time into the image.
        temp.setModified("tree/docs/readme.txt", kReadmeTime);
    }

    // A nonzero exit is a non-fatal failure naming the tool and its stderr, so the test goes on
    // and fails again when it opens the missing or broken image; stderr is returned to the caller.
    std::string make(std::vector<std::string> argv) {
        const ToolResult r = tools.run(argv, temp.path().string());
        EXPECT_EQ(r.exitCode, 0) << argv[0] << ": " << r.err;
        return r.err;
    }

    // The tree as 7-Zip, an independent reader, lists and extracts it: the peer tools cut
    // long Joliet names each their own way.
    void expectAsSevenZipReadsIt(discfs::IsoVolume& volume, const std::string& image) {
        // -slt prints one "Key = value" line per property of each item, and -tiso makes 7-Zip read
        // the image as ISO even when it also holds UDF.
        const ToolResult listed = tools.run({"7z", "l", "-slt", "-tiso", image}, temp.path());
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        std::vector<std::string> paths;
        std::istringstream lines(listed.out);
        // rfind with position 0 is a prefix test; substr(7) drops the seven characters of "Path =
        // ".
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("Path = ", 0) == 0)
                paths.push_back(line.substr(7));
        // This guards the erase below, since erasing begin() of an empty vector is undefined.
        ASSERT_FALSE(paths.empty());
        paths.erase(paths.begin()); // the image itself
        // Sorting removes 7-Zip's listing order from the comparison, so volumeListing must give
        // the same paths in sorted order.
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(discfstest::volumeListing(volume), paths);

        // Each extraction gets its own numbered folder, so the two images of the Joliet test do
        // not extract over each other.
        const std::string out = temp / ("7z-" + std::to_string(++extractions));
        const ToolResult extracted =
            tools.run({"7z", "x", "-tiso", "-o" + out, image}, temp.path());
        ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
        const ExtractedTree expected = readExtractedTree(out);
        const discfstest::VolumeTree read = readVolumeTree(volume, 10'000);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.dirs, expected.dirs);
        // The count is also checked against the fixture tree, so a file that both 7-Zip and the
        // reader miss still fails the test.
        EXPECT_EQ(read.files.size(), tree.files().size());
        // EXPECT_TRUE instead of EXPECT_EQ keeps whole file contents out of the failure message.
        EXPECT_TRUE(read.files == expected.files) << "the contents differ";
    }

    int extractions = 0;
    TempFolder temp;
    FixtureTree tree{temp};
    ToolRunner tools{temp.makeFolder(".tools")};
};

TEST_F(PeerImages, JolietTreesOfBothToolsReadBackWhole) {
    const std::string genisoimage = temp / "genisoimage.iso";
    // -D: the fixture's folders go deeper than plain ISO 9660 allows.
    make({"genisoimage", "-quiet", "-D", "-J", "-joliet-long", "-V", "Backup #2", "-o", genisoimage,
          tree.root()});
    const std::string xorriso = temp / "xorriso.iso";
    make({"xorriso", "-as", "mkisofs", "-quiet", "-J", "-joliet-long", "-V", "Backup #2", "-o",
          xorriso, tree.root()});
    // The same checks run on the images of both tools, since each writes long Joliet names its own
    // way.
    for (const std::string& image : {genisoimage, xorriso}) {
        SCOPED_TRACE(image);
        auto volume = openImage(image);
        ASSERT_TRUE(volume);
        EXPECT_EQ(volume->label(), "Backup #2");
        EXPECT_EQ(volume->fileSystemName(), "CDFS");
        // The image also carries the primary tree, so Joliet is the tree chosen when both are
        // present.
        EXPECT_EQ(volume->tree(), discfs::DescriptorKind::Joliet);
        expectAsSevenZipReadsIt(*volume, image);

        const auto readme = volume->stat("\\docs\\readme.txt");
        ASSERT_TRUE(readme);
        EXPECT_EQ(readme->modifiedUtc, kReadmeTime);
        EXPECT_TRUE(volume->stat("\\Makefile")) << "no version";
        EXPECT_TRUE(volume->stat("\\日本語\\ファイル.txt"));
        EXPECT_TRUE(volume->stat("\\docs\\Grüße.txt"));
        // Joliet names are found by their own letter case only.
        for (const char* other : {"\\DOCS\\README.TXT", "\\makefile", "\\docs\\grüße.TXT"})
            EXPECT_FALSE(volume->stat(other)) << other;
    }
}

TEST_F(PeerImages, PlainIsoNamesAreTheFallback) {
    const std::string image = temp / "plain.iso";
    // Without -J only the primary tree exists, with uppercase names that carry versions.
    make({"genisoimage", "-quiet", "-V", "PLAIN", "-o", image, tree.root()});
    auto volume = openImage(image);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->tree(), discfs::DescriptorKind::Primary);
    EXPECT_EQ(volume->label(), "PLAIN");
    const auto root = volume->list("\\");
    ASSERT_TRUE(root);
    std::set<std::string> names;
    for (const auto& e : *root)
        names.insert(std::string(discfs::shownName(e)));
    EXPECT_TRUE(names.count("MAKEFILE")) << "the dot rule's dot and the version are not shown";
    EXPECT_TRUE(names.count("DOCS"));
    // Without Joliet names, a name that differs in letter case is found by the looser match.
    const auto readme = volume->stat("\\docs\\readme.txt");
    ASSERT_TRUE(readme) << readme.error().text();
    // The lower-case path is found only through the looser match, and the entry says so; the exact
    // uppercase path is not flagged.
    EXPECT_TRUE(readme->looseMatch);
    EXPECT_FALSE(volume->stat("\\DOCS\\README.TXT")->looseMatch);
    std::vector<std::uint8_t> out(100);
    // readme.txt holds six bytes, so a read into a 100-byte buffer returns the count actually
    // read, not the buffer size.
    ASSERT_EQ(*volume->read(*readme, 0, out), 6u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "hello\n");
    EXPECT_EQ(readme->modifiedUtc, kReadmeTime);
}

TEST_F(PeerImages, LongNamesOfIso9660v1999) {
    const std::string image = temp / "level4.iso";
    // -iso-level 4 writes the ISO 9660:1999 descriptor, whose tree allows long names; the reader
    // reports it as Enhanced.
    make({"genisoimage", "-quiet", "-D", "-iso-level", "4", "-o", image, tree.root()});
    auto volume = openImage(image);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->tree(), discfs::DescriptorKind::Enhanced);
    expectAsSevenZipReadsIt(*volume, image);
    EXPECT_TRUE(volume->stat("\\docs\\Grüße.txt"));
}

TEST_F(PeerImages, ReadsAnyRangeOfALargeFile) {
    const std::string image = temp / "ranges.iso";
    make({"xorriso", "-as", "mkisofs", "-quiet", "-J", "-o", image, tree.root()});
    auto volume = openImage(image);
    ASSERT_TRUE(volume);
    const std::string& content = tree.files().at("data/one.bin");
    const auto file = volume->stat("\\data\\one.bin");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size, content.size());
    const std::uint64_t size = content.size();
    // The offsets cover both sides of the first sector boundary, a point deep in the file, the
    // last bytes, exactly the end, and past the end.
    for (const std::uint64_t offset :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2047}, std::uint64_t{2048},
          std::uint64_t{2049}, std::uint64_t{1'000'000}, size - 4097, size - 1, size, size + 10}) {
        for (const std::size_t length :
             {std::size_t{1}, std::size_t{100}, std::size_t{4096}, std::size_t{70'000}}) {
            std::vector<std::uint8_t> out(length);
            const auto n = volume->read(*file, offset, out);
            ASSERT_TRUE(n) << n.error().text();
            // substr clips at the end: offset size-1 with length 100 expects 1 byte, and any
            // offset at or past size expects a read that succeeds with 0 bytes.
            const std::string expected = offset < size ? content.substr(offset, length) : "";
            ASSERT_EQ(*n, expected.size()) << offset << '+' << length;
            EXPECT_TRUE(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*n)) ==
                        expected)
                << offset << '+' << length;
        }
    }
}

TEST_F(PeerImages, TheFileSystemIsUdfWhenTheDiscCarriesAUdfVolume) {
    const std::string bridge = temp / "bridge.iso";
    // -udf adds a UDF volume beside ISO 9660 and Joliet; the name then reads UDF, while the label
    // and look-ups still answer.
    make({"genisoimage", "-quiet", "-udf", "-J", "-V", "Bridge", "-o", bridge, tree.root()});
    auto volume = openImage(bridge);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->fileSystemName(), "UDF");
    EXPECT_EQ(volume->label(), "Bridge");
    EXPECT_TRUE(volume->stat("\\docs\\readme.txt"));

    // A disc with nothing but UDF holds no volume this reader shows.
    const std::string pure = temp / "pure.udf";
    // This gives mkudffs a 4 MiB file (4 << 20 bytes) to format in place.
    ASSERT_EQ(truncate(temp.writeFile("pure.udf", "").c_str(), 4 << 20), 0);
    make({"mkudffs", "--media-type=hd", "--blocksize=2048", "--label=Pure", pure});
    auto source = discfs::ImageFileSource::open(pure);
    ASSERT_TRUE(source);
    // The image is opened through ImageFileSource directly so the error kind of the failed open
    // can be checked.
    const auto opened = discfs::IsoVolume::open(std::move(*source));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, discfs::DiscErrorKind::NotReadable);
}

// Session 2 written by genisoimage behind session 1, as on a multi-session disc: mkisofs
// counts its volume size from the session's start.
TEST_F(PeerImages, ALaterSessionShowsTheNewestTree) {
    const std::string first = temp / "first.iso";
    make({"genisoimage", "-quiet", "-R", "-J", "-V", "Session 1", "-o", first, tree.root()});
    constexpr std::uint32_t start = 2000;
    temp.writeFile("more/added/new.txt", "new in session 2\n");
    const std::string second = temp / "second.iso";
    // -C gives session 1's start (0) and session 2's start (2000), and -M reads session 1's tree,
    // so session 2 lists old and new files together.
    make({"genisoimage", "-quiet", "-R", "-J", "-V", "Session 2", "-C",
          "0," + std::to_string(start), "-M", first, "-o", second, temp / "more"});

    const std::string disc = temp / "disc.img";
    {
        const auto one = readWholeFile(first);
        const auto two = readWholeFile(second);
        // Both sessions go into one image at their sector offsets, session 2 at 2000 × 2048 =
        // 4,096,000 bytes; this presumes first.iso is shorter than that.
        const int fd = ::open(disc.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, one.data(), one.size(), 0), static_cast<ssize_t>(one.size()));
        ASSERT_EQ(::pwrite(fd, two.data(), two.size(), off_t{start} * 2048),
                  static_cast<ssize_t>(two.size()));
        ::close(fd);
    }

    // With start 2000 the reader takes the descriptors of session 2; with 0 it takes session 1's.
    auto latest = openImage(disc, start);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->label(), "Session 2");
    EXPECT_EQ(latest->sessionStart(), start);
    const auto read = readVolumeTree(*latest);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.files.at("added/new.txt"), "new in session 2\n");
    // two.bin's extent lies in session 1, so this reads data behind the session start through
    // session 2's tree.
    EXPECT_TRUE(read.files.at("data/two.bin") == tree.files().at("data/two.bin"))
        << "a file of session 1, read through session 2";

    auto earliest = openImage(disc, 0);
    ASSERT_TRUE(earliest);
    EXPECT_EQ(earliest->label(), "Session 1");
    // added exists only in session 2, so session 1's tree must not show it.
    EXPECT_FALSE(earliest->stat("\\added"));
}

} // namespace
