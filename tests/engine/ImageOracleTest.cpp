// Images built through the exported interface, checked by independent readers: isoinfo, isovfy,
// bsdtar, 7z, xorriso and udfinfo list them, and bsdtar, 7z and xorriso extract them so that the
// files can be compared byte for byte with their sources.

#include "CompletionRecord.h"
#include "FixtureTree.h"
#include "TempFolder.h"
#include "ToolRunner.h"

#include "engine/include/discwright.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

namespace {

using namespace testing_support;

// The library bound by name, as the programs bind it.
class EngineLibrary {
public:
    // RTLD_NOW resolves every symbol when the library loads, so a broken export fails here. EXPECT
    // rather than ASSERT records a failure without leaving the constructor.
    EngineLibrary() : handle_(dlopen(DISCWRIGHT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {
        EXPECT_NE(handle_, nullptr) << dlerror();
    }
    // The handle is closed only when the open succeeded.
    ~EngineLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    // Copies are deleted so that the handle is closed exactly once.
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    // Looks up an exported symbol and casts its address to the requested function-pointer type. A
    // missing name records a failure and returns null.
    template <typename Function>
    Function bind(const char* name) {
        void* address = dlsym(handle_, name);
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<Function>(address);
    }

private:
    void* handle_;
};
// decltype(&name) takes the pointer type from the declaration in discwright.h, and #name gives the
// exported symbol. Each call is therefore type-checked against the header while it still goes
// through the loaded library.
#define BIND(engine, name) engine.bind<decltype(&name)>(#name)

// udf turns on the UDF bridge. longNames starts the layout with do_ClearAllEx(1, 0) instead of
// do_ClearAll. A non-empty bootImage is passed to do_SetBootImage.
struct Options {
    bool udf = false;
    bool longNames = false;
    std::string bootImage;
};

class Oracle : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole test is skipped if any one reader is missing, because every test compares
        // against all of them.
        for (const char* tool : {"isoinfo", "isovfy", "bsdtar", "7z", "xorriso", "udfinfo"}) {
            if (findTool(tool).empty())
                GTEST_SKIP() << tool << " is not installed; the image readers are needed";
        }
    }

    // Builds the fixture tree into an image through the exports; adds a piece of a file and a
    // second insertion of a name that differs only in letter case.
    std::string build(const Options& options) {
        // The library is opened for this build only; the destructor closes it when build returns.
        EngineLibrary engine;
        if (options.longNames)
            BIND(engine, do_ClearAllEx)(1, 0);
        else
            BIND(engine, do_ClearAll)();
        BIND(engine, do_SetUDFBridge)(options.udf);
        BIND(engine, do_SetVolumeID)("Backup #1");
        if (!options.bootImage.empty()) {
            EXPECT_EQ(BIND(engine, do_SetBootImage)(options.bootImage.c_str()), 1);
        }
        EXPECT_NE(BIND(engine, do_InsertDir)("\\", tree_.root().c_str(), "*", 1, 0), 0);
        const int32_t files = BIND(engine, do_GetFileCount)();
        const std::string readme = tree_.root() + "/docs/readme.txt";
        const std::string other = temp_.writeFile("other.txt", "another text");
        auto insertNamed = BIND(engine, do_InsertFileWithName);
        // The file count must not grow: a name that differs only in letter case meets the existing
        // docs entry. expected_ below still takes the tree's own readme content.
        EXPECT_NE(insertNamed("\\docs", other.c_str(), "README.TXT", "", 0, 0, 0, 0), 0);
        EXPECT_EQ(BIND(engine, do_GetFileCount)(), files) << "readme.txt was found again";
        EXPECT_NE(BIND(engine, do_CreateDir)("\\", "pieces"), 0);
        const std::string whole = tree_.root() + "/data/one.bin";
        // This inserts a piece of one.bin starting at 2048-byte unit 100 and running 300,000
        // bytes. 100 × 2048 = 204,800, which is the offset the expected content is cut from below.
        EXPECT_NE(insertNamed("\\pieces", whole.c_str(), "one.bin.001", "", -1, 100, 300'000, 0),
                  0);
        expected_ = tree_.files();
        expected_["pieces/one.bin.001"] = tree_.files().at("data/one.bin").substr(204'800, 300'000);
        expectedDirs_ = tree_.dirs();
        expectedDirs_.insert("pieces");

        // do_Prepare must report a positive size before the build can start.
        EXPECT_GT(BIND(engine, do_Prepare)(), 0);
        const std::string iso = temp_ / "image.iso";
        CompletionRecord completion;
        useCompletion(&completion);
        // A return of 1 only means the build started. Success or failure arrives later through
        // onCompletion, which waitFailed collects.
        EXPECT_EQ(BIND(engine, do_BuildISOImage)(iso.c_str(), &onCompletion, nullptr, 0, nullptr),
                  1);
        EXPECT_EQ(completion.waitFailed(), 0);
        // The image file holds exactly do_GetImageSize sectors of 2048 bytes.
        EXPECT_EQ(std::filesystem::file_size(iso),
                  std::uintmax_t(BIND(engine, do_GetImageSize)()) * 2048);
        return iso;
    }

    // Tools run with the temporary folder as their working directory.
    ToolResult run(const std::vector<std::string>& argv) {
        return tools_.run(argv, temp_.path().string());
    }

    // Every expected file is there with its content, and nothing else.
    void expectExtracted(const std::string& tool, const std::string& folder,
                         std::size_t nameUnits = 255) {
        SCOPED_TRACE(tool);
        const ExtractedTree got = readExtractedTree(folder);
        std::map<std::string, std::string> wanted;
        for (const auto& [path, content] : expected_)
            wanted[cutComponents(path, nameUnits)] = content;
        for (const auto& [path, content] : wanted) {
            const auto found = got.files.find(path);
            if (found == got.files.end())
                ADD_FAILURE() << "missing " << path;
            else if (found->second != content)
                ADD_FAILURE() << "different content: " << path;
        }
        for (const auto& [path, content] : got.files)
            EXPECT_TRUE(wanted.count(path)) << "unexpected " << path;
        for (const auto& dir : expectedDirs_)
            EXPECT_TRUE(got.dirs.count(cutComponents(dir, nameUnits))) << "missing folder " << dir;
    }

    void extractAndCompare(const std::string& iso, const std::string& sevenZipType) {
        const std::string byBsdtar = temp_.makeFolder("bsdtar");
        EXPECT_EQ(run({"bsdtar", "-xf", iso, "-C", byBsdtar}).exitCode, 0);
        expectExtracted("bsdtar", byBsdtar, 103); // libarchive cuts Joliet names to 103 units
        const std::string by7z = temp_ / "7z";
        // -t forces 7z to read the image as the given type ("iso" or "udf"), so the tree under
        // test is the one extracted.
        EXPECT_EQ(run({"7z", "x", "-y", "-t" + sevenZipType, "-o" + by7z, iso}).exitCode, 0);
        expectExtracted("7z -t" + sevenZipType, by7z);
        const std::string byXorriso = temp_ / "xorriso";
        const ToolResult xorriso =
            run({"xorriso", "-osirrox", "on", "-indev", iso, "-extract", "/", byXorriso});
        EXPECT_EQ(xorriso.exitCode, 0) << xorriso.err;
        expectExtracted("xorriso", byXorriso);
    }

    // The Joliet paths a reader lists: folders, and files with the dot rule's "." kept.
    std::vector<std::string> jolietListing(std::size_t nameUnits, bool keepAddedDot) const {
        std::vector<std::string> listing;
        for (const auto& [path, content] : expected_) {
            const bool dotless = path.substr(path.rfind('/') + 1).find('.') == std::string::npos;
            listing.push_back(
                cutComponents(path + (dotless && keepAddedDot ? "." : ""), nameUnits));
        }
        for (const auto& dir : expectedDirs_)
            listing.push_back(cutComponents(dir, nameUnits));
        std::sort(listing.begin(), listing.end());
        return listing;
    }

    // Drops empty lines and lines equal to skip, then sorts them, so the reader's listing order
    // does not matter.
    static std::vector<std::string> lines(const std::string& text, const std::string& skip = ".") {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line != skip)
                out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The "Path = " lines of 7z's technical listing, after its archive header.
    static std::vector<std::string> sevenZipPaths(const std::string& text) {
        std::vector<std::string> out;
        // Starting from the first dashed line skips the archive's own "Path = " entry in the
        // header. Without such a line, the whole text is scanned.
        const std::size_t body = text.find("----------");
        std::istringstream in(text.substr(body == std::string::npos ? 0 : body));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Path = ", 0) == 0)
                out.push_back(line.substr(7));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // temp_ is declared first so that it exists before tree_ and tools_, which are built inside
    // it, and it is destroyed after them.
    TempFolder temp_;
    FixtureTree tree_{temp_};
    ToolRunner tools_{temp_.makeFolder(".tools")};
    std::map<std::string, std::string> expected_;
    std::set<std::string> expectedDirs_;
};

// Adds the piece folder and its file, both uppercase, to a plain ISO 9660 listing, then sorts
// again so the result compares with sorted tool output.
std::vector<std::string> withPieces(std::vector<std::string> listing, const std::string& piece) {
    listing.push_back("PIECES");
    listing.push_back(piece);
    std::sort(listing.begin(), listing.end());
    return listing;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The image the programs write: ISO 9660 with Joliet, no UDF bridge, no boot image.
TEST_F(Oracle, ProgramImageReadsAndExtractsEverywhere) {
    // Default options: no UDF bridge, no long names, no boot image.
    const std::string iso = build({});

    const ToolResult info = run({"isoinfo", "-d", "-i", iso});
    // The volume id was set as "Backup #1". The primary descriptor holds it in uppercase.
    EXPECT_TRUE(contains(info.out, "Volume id: BACKUP #1")) << info.out;
    EXPECT_TRUE(contains(info.out, "Joliet with UCS level 1 found")) << info.out;
    EXPECT_FALSE(contains(info.out, "El Torito")) << info.out;
    const ToolResult verify = run({"isovfy", iso});
    EXPECT_TRUE(contains(verify.out + verify.err, "No errors found")) << verify.out << verify.err;

    // A failed read can exit 0 with nothing listed: the listings are what counts.
    EXPECT_EQ(lines(run({"bsdtar", "-tf", iso}).out), jolietListing(103, true));
    // With Joliet turned off, bsdtar reads the primary ISO 9660 tree, whose names are uppercase.
    EXPECT_EQ(lines(run({"bsdtar", "--options", "iso9660:!joliet", "-tf", iso}).out),
              withPieces(tree_.isoListing(), "PIECES/ONE.BIN.001"));
    // 7z lists the Joliet tree at full length and without the added dots.
    EXPECT_EQ(sevenZipPaths(run({"7z", "l", "-slt", "-tiso", iso}).out), jolietListing(255, false));

    const ToolResult media = run({"xorriso", "-indev", iso, "-check_media", "--"});
    // The region that starts at block 0 must be reported as good.
    EXPECT_TRUE(std::regex_search(media.out, std::regex(R"(Media region : +0 , +\d+ , \+ good)")))
        << media.out;
    EXPECT_FALSE(contains(media.out, "- bad")) << media.out;

    extractAndCompare(iso, "iso");
}

TEST_F(Oracle, UdfBridgeAndBootImageReadAndExtractEverywhere) {
    // A 2048-byte boot image; isoinfo later reports it as "Nsect 4" (4 × 512 = 2048).
    const std::string boot = temp_.writeFile("boot.img", patternBytes(2048, 9));
    // UDF bridge on, long names off, with the boot image.
    const std::string iso = build({true, false, boot});

    const ToolResult udf = run({"udfinfo", iso});
    EXPECT_EQ(udf.exitCode, 0) << udf.err;
    EXPECT_TRUE(contains(udf.out, "label=Backup #1\n")) << udf.out;
    EXPECT_TRUE(contains(udf.out, "numfiles=" + std::to_string(expected_.size()) + "\n"))
        << udf.out;
    // The directory count includes the root, hence the +1.
    EXPECT_TRUE(contains(udf.out, "numdirs=" + std::to_string(expectedDirs_.size() + 1) + "\n"))
        << udf.out;
    EXPECT_TRUE(contains(udf.out, "udfrev=1.50\n")) << udf.out;
    EXPECT_TRUE(contains(udf.out, "integrity=closed\n")) << udf.out;
    EXPECT_TRUE(contains(udf.out, "impid=*Plinthcraft TessaUDF\n")) << udf.out;
    EXPECT_FALSE(contains(udf.err, "not found")) << udf.err;
    // The UDF tree keeps full-length names and shows the added "." on dotless files.
    EXPECT_EQ(sevenZipPaths(run({"7z", "l", "-slt", "-tudf", iso}).out), jolietListing(255, true));

    const ToolResult info = run({"isoinfo", "-d", "-i", iso});
    std::smatch catalog;
    // ASSERT, because catalog[1] is read below and would be empty without a match.
    ASSERT_TRUE(std::regex_search(
        info.out, catalog,
        std::regex(R"(El Torito VD version 1 found, boot catalog is in sector (\d+))")))
        << info.out;
    EXPECT_TRUE(contains(info.out, "Bootid 88 (bootable)")) << info.out;
    EXPECT_TRUE(contains(info.out, "Boot media 0 (No Emulation Boot)")) << info.out;
    EXPECT_TRUE(contains(info.out, "Nsect 4")) << info.out;
    const ToolResult torito = run({"xorriso", "-indev", iso, "-report_el_torito", "plain"});
    EXPECT_TRUE(std::regex_search(torito.out,
                                  std::regex("El Torito catalog  : " + catalog[1].str() + " +1")))
        << torito.out;
    EXPECT_TRUE(std::regex_search(
        torito.out, std::regex(R"(El Torito boot img : +1 +BIOS +y +none +0x0000 +0x00 +4 +\d+)")))
        << torito.out;
    const ToolResult verify = run({"isovfy", iso});
    EXPECT_TRUE(contains(verify.out + verify.err, "No errors found")) << verify.out << verify.err;

    extractAndCompare(iso, "udf");
}

TEST_F(Oracle, LongNameModeImageCarriesAnIso1999Tree) {
    // Long-name mode, no UDF, no boot image.
    const std::string iso = build({false, true, {}});
    const ToolResult info = run({"isoinfo", "-d", "-i", iso});
    EXPECT_TRUE(contains(info.out, "CD-ROM uses ISO 9660:1999 relaxed format")) << info.out;
    const ToolResult toc = run({"xorriso", "-indev", iso, "-toc"});
    EXPECT_TRUE(contains(toc.out + toc.err, "Joliet ISO_9660_1999")) << toc.out << toc.err;
    const std::vector<std::string> iso1999 =
        lines(run({"bsdtar", "--options", "iso9660:!joliet", "-tf", iso}).out);
    // Mixed-case, long and non-ASCII names appear uppercased in the ISO 9660:1999 tree, rather
    // than cut to short names.
    EXPECT_TRUE(std::count(iso1999.begin(), iso1999.end(), "DOCS/GRüßE.TXT")) << "long ISO names";
    EXPECT_TRUE(std::count(iso1999.begin(), iso1999.end(), "REPORT JANUARY 2021.TXT"));
    // One listed line for each file and each folder, with nothing extra.
    EXPECT_EQ(iso1999.size(), expected_.size() + expectedDirs_.size());
    extractAndCompare(iso, "iso");
}

} // namespace
