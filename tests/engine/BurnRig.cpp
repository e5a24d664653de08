/*
 * Turns a test's wishes into engine calls and checks the result. addFile writes each source into
 * the temp folder, inserts it into the engine's layout and records its content in `expected`. burn
 * and burnImageFile start an operation and block until the completion callback and the engine's
 * threads are done. expectSessionHolds then compares `expected` with what xorriso extracts from
 * the medium image and with what discfs reads from the drive folder. `next_` is one counter shared
 * by the unnamed source names, the pattern seeds of addSmallTree and the extraction folders, so
 * each of these stays distinct within a rig.
 */
#include "BurnRig.h"

#include "base/Utf.h"
#include "discfs/EmulatedMediumSource.h"
#include "discfs/IsoVolume.h"
#include "tests/discfs/VolumeTree.h"

namespace testing_support {

std::string BurnRig::addFile(const std::string& dir, const std::string& name,
                             const std::string& content, const std::string& sourceName) {
    // An empty `sourceName` takes the counter: the first unnamed file becomes src/0, the next
    // src/1, and so on.
    const std::string source = temp.writeFile(
        "src/" + (sourceName.empty() ? std::to_string(next_++) : sourceName), content);
    // The layout takes backslash separators, so "photos/2024" becomes "photos\2024" for the
    // insertion.
    std::string layoutDir = dir;
    for (char& c : layoutDir)
        if (c == '/')
            c = '\\';
    dw::ImageEngine& image = engine().image();
    if (!dir.empty())
        image.layout().makeLayoutPath(image.layout().root(), [&] {
            std::vector<std::u16string> parts;
            std::size_t start = 0;
            // Splits on '/' up to and including the end. For "photos/2024" the first find gives 6
            // and the part "photos", with start moving to 7. The next find gives npos, clamped to
            // 11, which yields "2024", and start becomes 12, which ends the loop.
            while (start <= dir.size()) {
                const std::size_t end = std::min(dir.find('/', start), dir.size());
                parts.push_back(base::utf8ToUtf16(dir.substr(start, end - start)));
                start = end + 1;
            }
            return parts;
        }());
    EXPECT_NE(image.insertFileWithName(base::utf8ToUtf16(layoutDir), {source, true},
                                       base::utf8ToUtf16(name), u"", {}),
              0)
        << dir << "/" << name;
    // Keys use '/' and have no leading separator; a file in the root is keyed by its bare name.
    expected[dir.empty() ? name : dir + "/" + name] = content;
    return source;
}

// Five files: an empty one, one of exactly one sector, two of odd sizes and a non-ASCII name.
// Seeds come from `next_` at each call, so two trees in one rig get different content.
void BurnRig::addSmallTree(const std::string& prefix) {
    const std::string base = prefix.empty() ? "" : prefix + "/";
    addFile(prefix, "readme.txt", "A small backup disc.\n");
    addFile(prefix, "empty.dat", "");
    addFile(base + "photos", "big.jpg", patternBytes(300'000 + 17, next_ + 1));
    addFile(base + "photos/2024", "sector.bin", patternBytes(2048, next_ + 2));
    addFile(base + "docs", "Grüße.txt", patternBytes(200'001, next_ + 3));
}

int BurnRig::burn(const char* fileErrorLog) {
    dw::ImageEngine& image = engine().image();
    EXPECT_GT(image.prepare(), 0);
    // Resetting `calls` makes waitFailed wait for this burn's callback rather than return an
    // earlier one's flag.
    completion.calls = 0;
    completion.failed = -1;
    // A refused start sends no callback, so waiting would block forever; -1 marks the refusal
    // instead.
    if (image.burn(&onCompletion, &onFileError, 77, fileErrorLog) == 0)
        return -1;
    const int failed = completion.waitFailed();
    image.waitForThreads();
    // 77 was handed to burn, so the callback must pass it back unchanged.
    EXPECT_EQ(completion.userValue, 77);
    return failed;
}

int BurnRig::burnImageFile(const std::string& path) {
    dw::ImageEngine& image = engine().image();
    completion.calls = 0;
    completion.failed = -1;
    if (image.burnIsoImage(path.c_str(), &onCompletion, 5) == 0)
        return -1;
    const int failed = completion.waitFailed();
    image.waitForThreads();
    return failed;
}

void BurnRig::expectSessionHolds(std::uint32_t sector, char letter) {
    const std::string out = (temp.path() / ("extracted-" + std::to_string(next_++))).string();
    std::vector<std::string> argv{"xorriso"};
    // Sector 0 loads xorriso's default session; any other value points it at the session that
    // starts there.
    if (sector != 0) {
        argv.insert(argv.end(), {"-load", "sbsector", std::to_string(sector)});
    }
    argv.insert(argv.end(),
                {"-indev", mediumImage(letter), "-osirrox", "on", "-extract", "/", out});
    const ToolResult result = tools.run(argv, temp.path().string());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const ExtractedTree tree = readExtractedTree(out);
    // Checks both ways: each expected file is present with equal bytes, and no extracted file is
    // absent from `expected`.
    for (const auto& [path, content] : expected) {
        const auto found = tree.files.find(path);
        if (found == tree.files.end())
            ADD_FAILURE() << "missing " << path << "\n" << result.err;
        else if (found->second != content)
            ADD_FAILURE() << "different content: " << path;
    }
    for (const auto& [path, content] : tree.files)
        EXPECT_TRUE(expected.count(path)) << "unexpected " << path;
    expectDiscReaderSees(letter);
}

void BurnRig::expectDiscReaderSees(char letter) {
    SCOPED_TRACE("read by discfs");
    auto source =
        discfs::EmulatedMediumSource::open(dir() / "emu" / (std::string("drive-") + letter));
    ASSERT_TRUE(source) << source.error().detail;
    auto volume = discfs::IsoVolume::open(std::move(*source));
    ASSERT_TRUE(volume) << volume.error().detail;
    const discfstest::VolumeTree tree = discfstest::readVolumeTree(**volume);
    EXPECT_EQ(tree.error, "");
    std::map<std::string, std::string> wanted;
    // A trailing '.' in an expected path is dropped before comparing, so "name." is looked up as
    // "name".
    for (const auto& [path, content] : expected) // the dot rule's dot is not shown
        wanted[path.back() == '.' ? path.substr(0, path.size() - 1) : path] = content;
    // Equal counts together with the loop below mean the reader shows nothing beyond `expected`.
    EXPECT_EQ(tree.files.size(), wanted.size());
    for (const auto& [path, content] : wanted) {
        const auto found = tree.files.find(path);
        if (found == tree.files.end())
            ADD_FAILURE() << "missing " << path;
        else if (found->second != content)
            ADD_FAILURE() << "different content: " << path;
    }
}

} // namespace testing_support
