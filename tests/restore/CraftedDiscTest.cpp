// Backup discs crafted by hand, as a foreign program or someone who hands over a disc makes
// them: files and a plain index text made into an image under the label "Backup #1" by
// genisoimage (with Joliet names, or with ISO 9660:1999 names only) or by our engine as the
// backup writes a disc, read and restored through the restore page from emulated drive E. A
// file the index names is never removed as what a killed restore left; names that differ only
// in case or in trailing dots are each read from their own entry, and a name the disc lacks is
// not read from another; and an index that holds what the backup never writes (a name that is
// not UTF-8, a number that is not plain decimal digits) is refused as a whole.

#include "EmulatedRestorePage.h"
#include "IndexLines.h"
#include "TreeFingerprint.h"

#include "tests/engine/ProducedImage.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/ToolRunner.h"

#include "restore/FileLibrary.h"
#include "restore/RestoreOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

using namespace restoretest;
namespace fs = std::filesystem;
using restore::ReplaceMode;

const std::string kIndexName = "_VORKAN{Photos(2009-12-01-10-30-F)}.bdx";

// What writes a crafted disc.
enum class DiscMaker {
    Joliet,    // genisoimage: ISO 9660 and Joliet names, each as its file is named
    PlainIso,  // genisoimage: ISO 9660:1999 names as the files are named, no Joliet names
    OurEngine, // our engine as the backup writes a disc: Joliet names with the dot rule
};

const char* nameOf(DiscMaker maker) {
    switch (maker) {
    case DiscMaker::Joliet:
        return "genisoimage with Joliet names";
    case DiscMaker::PlainIso:
        return "genisoimage without Joliet names";
    case DiscMaker::OurEngine:
        return "our engine";
    }
    return "";
}

std::u16string u16(const std::string& text) {
    return QString::fromStdString(text).toStdU16String();
}

class CraftedDisc : public ::testing::Test,
                    protected EmulatedEngineHolder,
                    protected EmulatedRestorePage {
protected:
    CraftedDisc() : EmulatedRestorePage(emulated) {}

    void SetUp() override {
        if (testing_support::findTool("genisoimage").empty())
            GTEST_SKIP() << "genisoimage is not installed; it makes the crafted discs";
    }

    // Disc 1 holding `files` (paths with "/" and their bytes) and the index text, made afresh
    // by `maker`, in drive E; the target folder empty, every file replaced, no rows or prompts.
    void makeDisc(const std::map<std::string, std::string>& files, const std::string& indexText,
                  DiscMaker maker = DiscMaker::Joliet) {
        fs::remove_all(temp / "disc");
        fs::remove_all(targetFolder());
        temp.writeFile("disc/" + kIndexName, indexText);
        for (const auto& [path, bytes] : files)
            temp.writeFile("disc/" + path, bytes);
        const std::string image = temp / "disc1.iso";
        fs::remove(image);
        if (maker == DiscMaker::OurEngine) {
            writeWithOurEngine(files, image);
        } else {
            const std::vector<std::string> names =
                maker == DiscMaker::Joliet ? std::vector<std::string>{"-J", "-joliet-long"}
                                           : std::vector<std::string>{"-iso-level", "4"};
            std::vector<std::string> arguments{"genisoimage", "-quiet"};
            arguments.insert(arguments.end(), names.begin(), names.end());
            arguments.insert(arguments.end(), {"-V", "Backup #1", "-o", image, temp / "disc"});
            const testing_support::ToolResult made =
                testing_support::ToolRunner(temp / "").run(arguments, temp.path().string());
            ASSERT_EQ(made.exitCode, 0) << made.err;
        }
        images = {{1, image}};
        restoreFromDriveE(images, targetFolder());
        grids.output(core::ActionPage::Restore).clear();
        grids.restoreErrors().clear();
        user.requests.clear();
        promptsBefore = prompt.requests().size();
        user.load('E', images.at(1));
    }

    // The disc laid out as the backup lays one out: the index in the root, every folder made,
    // every file inserted under its name.
    void writeWithOurEngine(const std::map<std::string, std::string>& files,
                            const std::string& image) {
        dw::ImageEngine engine;
        engine.setUdfBridge(false);
        engine.volumeId().set("Backup #1");
        ASSERT_NE(engine.insertFileWithName(u"\\", {temp / ("disc/" + kIndexName), false},
                                            u16(kIndexName), u"", {}),
                  0);
        std::set<std::string> folders;
        for (const auto& [path, bytes] : files) {
            std::string layout = "\\";
            std::size_t start = 0;
            for (std::size_t slash = path.find('/'); slash != std::string::npos;
                 start = slash + 1, slash = path.find('/', start)) {
                const std::string folder = path.substr(start, slash - start);
                const std::string made = (layout == "\\" ? "" : layout) + "\\" + folder;
                if (folders.insert(made).second) {
                    ASSERT_NE(engine.createDir(u16(layout), u16(folder)), 0) << made;
                }
                layout = made;
            }
            ASSERT_NE(engine.insertFileWithName(u16(layout), {temp / ("disc/" + path), false},
                                                u16(path.substr(start)), u"", {}),
                      0)
                << path;
        }
        ASSERT_NE(engine.prepare(), 0);
        testing_support::produceIntoFile(engine, {0, 0}, image);
    }

    // The index read from the disc in drive E, as "Read Backup Index" loads it.
    void readIndex() {
        page.indexReading().loadIndexText(
            core::DiscPlace{u'E', u'\\' + QString::fromStdString(kIndexName)});
    }

    // The index read, everything ticked, restored.
    void restoreAll() {
        readIndex();
        page.buildRestoreTree();
        page.selectAllRestoreItems();
        page.showRestoreStep(core::kReadyStep);
        page.startRestore();
    }

    std::string targetFolder() const { return temp / "target"; }
    std::string target(const std::string& path) const { return targetFolder() + "/" + path; }

    // The messages of the last disc made.
    std::vector<core::MessageRequest> messages() const {
        return {prompt.requests().begin() + static_cast<std::ptrdiff_t>(promptsBefore),
                prompt.requests().end()};
    }

    testing_support::TempFolder temp;
    std::map<int, std::string> images;
    std::size_t promptsBefore = 0;
};

// The temporary name a copy of `name` would take, as a killed restore leaves it.
std::string temporaryNameOf(const std::string& name) {
    return restore::FileLibrary::temporaryName(QByteArray::fromStdString(name)).toStdString();
}

// The index names a file whose name is the temporary name of another file of the same folder
// (of the target folder, when only files are restored), listed before it, or present in the
// target from an earlier restore: it is restored or kept as the user's file, never removed as
// a leftover, and the other file is restored beside it.
TEST_F(CraftedDisc, AFileNamedLikeATemporaryFileIsNeverRemoved) {
    const std::string part = temporaryNameOf("a.txt");
    const std::string partBytes(4000, 'p');
    const std::string aBytes(3000, 'a');
    struct Case {
        const char* name;
        std::string partPath; // on the disc and in the index, with "/"
        std::string aPath;
        bool onlyFiles;
        ReplaceMode mode;
        bool partInTarget; // the target already holds the part file, with "mine"
        std::map<std::string, std::string> expected;
        QString note;
    };
    const Case cases[] = {
        {"in the top folder",
         part,
         "a.txt",
         false,
         ReplaceMode::ReplaceAll,
         false,
         {{part, fingerprint(partBytes)}, {"a.txt", fingerprint(aBytes)}},
         "Backup #1 Success. 2 files restored."},
        {"in a folder",
         "Docs/" + part,
         "Docs/a.txt",
         false,
         ReplaceMode::ReplaceAll,
         false,
         {{"Docs/", ""},
          {"Docs/" + part, fingerprint(partBytes)},
          {"Docs/a.txt", fingerprint(aBytes)}},
         "Backup #1 Success. 2 files restored."},
        {"only files, from another folder",
         "Docs/" + part,
         "a.txt",
         true,
         ReplaceMode::ReplaceAll,
         false,
         {{part, fingerprint(partBytes)}, {"a.txt", fingerprint(aBytes)}},
         "Backup #1 Success. 2 files restored."},
        {"kept from an earlier restore",
         part,
         "a.txt",
         false,
         ReplaceMode::SkipExisting,
         true,
         {{part, fingerprint("mine")}, {"a.txt", fingerprint(aBytes)}},
         "Backup #1 Success. 1 file restored. 1 file skipped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexLines lines;
        const auto indexPath = [](std::string path) {
            std::replace(path.begin(), path.end(), '/', '\\');
            return QString::fromStdString(path);
        };
        if (c.partPath.find('/') != std::string::npos)
            lines.folder(QStringLiteral("Docs\\"));
        lines.file(indexPath(c.partPath), static_cast<std::int64_t>(partBytes.size()))
            .file(indexPath(c.aPath), static_cast<std::int64_t>(aBytes.size()));
        makeDisc({{c.partPath, partBytes}, {c.aPath, aBytes}}, lines.text());
        restore::RestoreOptions options = page.options();
        options.onlyRestoreFile = c.onlyFiles;
        options.restoreMode = c.mode;
        page.setOptions(options);
        fs::create_directories(targetFolder());
        if (c.partInTarget)
            temp.writeFile("target/" + part, "mine");

        restoreAll();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        EXPECT_EQ(errorNotes(), QStringList{});
        EXPECT_EQ(outputNotes(), QStringList{c.note});
        EXPECT_EQ(treeBelow(targetFolder()), c.expected);
    }
}

// A foreign disc holds two files whose names differ only in case: each is read from the entry
// of its own name; a name with no entry of its own case is not read from another case, and is
// missing as any file the disc lacks.
TEST_F(CraftedDisc, NamesThatDifferOnlyInCaseAreReadFromTheirOwnEntries) {
    IndexLines lines;
    lines.file(QStringLiteral("Readme.txt"), 11)
        .file(QStringLiteral("README.TXT"), 11)
        .folder(QStringLiteral("Docs\\"))
        .file(QStringLiteral("Docs\\notes.txt"), 5);
    makeDisc(
        {{"Readme.txt", "lower bytes"}, {"README.TXT", "UPPER BYTES"}, {"DOCS/NOTES.TXT", "notes"}},
        lines.text());
    prompt.answerNext(core::MessageAnswer::Yes); // go on without the missing file
    restoreAll();
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              QStringLiteral("1 of 3 files not found in this disc,  do you want to continue the "
                             "restore action?"));
    EXPECT_EQ(errorNotes(),
              QStringList{QStringLiteral("Backup file not found.|E:\\Docs\\notes.txt")});
    EXPECT_EQ(treeBelow(targetFolder()),
              (std::map<std::string, std::string>{{"Docs/", ""},
                                                  {"README.TXT", fingerprint("UPPER BYTES")},
                                                  {"Readme.txt", fingerprint("lower bytes")}}));
}

// Names that differ only in trailing dots are names of their own where Joliet names stand: a
// file and the same name with a dot, a folder and the same name with a dot, a file without a
// dot (which our engine writes with the dot rule's dot) beside one with two. Each is read from
// its own entry, whoever wrote the disc.
TEST_F(CraftedDisc, NamesThatDifferOnlyInTrailingDotsAreReadFromTheirOwnEntries) {
    IndexLines lines;
    lines.file(QStringLiteral("x.txt"), 5)
        .file(QStringLiteral("x.txt."), 5)
        .folder(QStringLiteral("F\\"))
        .file(QStringLiteral("F\\a.txt"), 4)
        .folder(QStringLiteral("F.\\"))
        .file(QStringLiteral("F.\\a.txt"), 4)
        .file(QStringLiteral("z"), 2)
        .file(QStringLiteral("z.."), 2);
    const std::map<std::string, std::string> files{{"x.txt", "plain"},  {"x.txt.", "dotty"},
                                                   {"F/a.txt", "in F"}, {"F./a.txt", "inF."},
                                                   {"z", "zz"},         {"z..", ".."}};
    std::map<std::string, std::string> expected{{"F/", ""}, {"F./", ""}};
    for (const auto& [path, bytes] : files)
        expected[path] = fingerprint(bytes);
    for (const DiscMaker maker : {DiscMaker::Joliet, DiscMaker::OurEngine}) {
        SCOPED_TRACE(nameOf(maker));
        makeDisc(files, lines.text(), maker);
        restoreAll();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        EXPECT_EQ(errorNotes(), QStringList{});
        EXPECT_EQ(outputNotes(),
                  QStringList{QStringLiteral("Backup #1 Success. 6 files restored.")});
        EXPECT_EQ(treeBelow(targetFolder()), expected);
    }
}

// The index names README.TXT and Readme.txt, of one size; the disc holds only Readme.txt.
// README.TXT is missing: never read from Readme.txt's entry, on a disc with Joliet names nor on
// one without, where a looser match would find Readme.txt but another name of the index is it.
TEST_F(CraftedDisc, ANameTheDiscLacksIsNeverReadFromAnotherNamesEntry) {
    IndexLines lines;
    lines.file(QStringLiteral("README.TXT"), 11).file(QStringLiteral("Readme.txt"), 11);
    for (const DiscMaker maker : {DiscMaker::Joliet, DiscMaker::OurEngine, DiscMaker::PlainIso}) {
        SCOPED_TRACE(nameOf(maker));
        makeDisc({{"Readme.txt", "lower bytes"}}, lines.text(), maker);
        prompt.answerNext(core::MessageAnswer::Yes); // go on without the missing file
        restoreAll();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text,
                  QStringLiteral("1 of 2 files not found in this disc,  do you want to continue "
                                 "the restore action?"));
        EXPECT_EQ(errorNotes(),
                  QStringList{QStringLiteral("Backup file not found.|E:\\README.TXT")});
        EXPECT_EQ(outputNotes(),
                  QStringList{QStringLiteral("Backup #1 1 file restored. 1 file error.")});
        EXPECT_EQ(treeBelow(targetFolder()),
                  (std::map<std::string, std::string>{{"Readme.txt", fingerprint("lower bytes")}}));
    }
}

// A disc without Joliet names (names as the other platform's readers see them) is read by the
// looser match too: a name is found by another letter case or without its trailing dots when
// one entry alone answers and no other name of the index comes to the same.
TEST_F(CraftedDisc, WithoutJolietNamesALooserMatchIsTakenWhenItCanBeNoOtherName) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files; // on the disc
        std::vector<std::pair<QString, std::int64_t>> indexed;
        QStringList errors;
        QStringList notes;
        std::map<std::string, std::string> restored;
    };
    const Case cases[] = {
        {"another letter case",
         {{"README.TXT", "upper bytes"}, {"Docs/NOTES.TXT", "notes"}},
         {{"Readme.txt", 11}, {"docs\\notes.txt", 5}},
         {},
         {"Backup #1 Success. 2 files restored."},
         {{"Readme.txt", fingerprint("upper bytes")}, {"docs/notes.txt", fingerprint("notes")}}},
        {"trailing dots",
         {{"z", "zz"}, {"x.txt", "plain"}},
         {{"z..", 2}, {"x.txt.", 5}},
         {},
         {"Backup #1 Success. 2 files restored."},
         {{"z..", fingerprint("zz")}, {"x.txt.", fingerprint("plain")}}},
        {"two entries answer",
         {{"readme.txt", "lower bytes"}, {"README.TXT", "upper bytes"}, {"other.txt", "o"}},
         {{"Readme.txt", 11}, {"other.txt", 1}},
         {"Backup file not found.|E:\\Readme.txt"},
         {"Backup #1 1 file restored. 1 file error."},
         {{"other.txt", fingerprint("o")}}},
        {"a folder of two names in the index",
         {{"DOCS/A.TXT", "a"}, {"other.txt", "o"}},
         {{"Docs\\a.txt", 1}, {"DOCS\\b.txt", 1}, {"other.txt", 1}},
         {"Backup file not found.|E:\\Docs\\a.txt", "Backup file not found.|E:\\DOCS\\b.txt"},
         {"Backup #1 1 file restored. 2 files error."},
         {{"other.txt", fingerprint("o")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexLines lines;
        for (const auto& [path, size] : c.indexed)
            lines.file(path, size);
        makeDisc(c.files, lines.text(), DiscMaker::PlainIso);
        prompt.answerNext(core::MessageAnswer::Yes); // go on without a missing file
        restoreAll();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        EXPECT_EQ(errorNotes(), c.errors);
        EXPECT_EQ(outputNotes(), c.notes);
        std::map<std::string, std::string> restored = treeBelow(targetFolder());
        std::erase_if(restored, [](const auto& entry) { return entry.first.ends_with('/'); });
        EXPECT_EQ(restored, c.restored);
    }
}

// Names the backup never writes, and numbers that are not plain decimal digits, make the index
// a format error: nothing is loaded and no tree is built.
TEST_F(CraftedDisc, AnIndexHoldingWhatTheBackupNeverWritesIsRefused) {
    const std::string header = "VORKAN2.0\tPhotos\t1\t3\t0\t20091201103000\t0\t0\t1\t1\r\n";
    const auto fileLine = [](const std::string& name, const std::string& size = "3",
                             const std::string& disc = "1") {
        return "1\t" + name + "\t\t" + size + "\t2\t20091130080100\t\t\t\t" + disc + "\r\n";
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a name of bytes that are not UTF-8", header + fileLine("bad\xFF\xFE.txt")},
        {"a name with an overlong \"/\"", header + fileLine("a\xC0\xAF.txt")},
        {"a name with an encoded surrogate", header + fileLine("a\xED\xA0\x80.txt")},
        {"two names that would read as one",
         header + fileLine("a\xFF.txt") + fileLine("a\xFE.txt")},
        {"a size written with an exponent", header + fileLine("a.txt", "1e3")},
        {"a size with a blank before it", header + fileLine("a.txt", " 5")},
        {"a size in hexadecimal", header + fileLine("a.txt", "0x5")},
        {"a disc with a sign", header + fileLine("a.txt", "3", "+1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDisc({}, c.text);
        readIndex();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, QStringLiteral("Backup index file format error."));
        EXPECT_EQ(page.indexTable().rows(), 0);
        page.buildRestoreTree();
        EXPECT_EQ(page.tree().rowCount(), 0);
    }
    // The same index with a good name and size loads.
    makeDisc({}, header + fileLine("a.txt"));
    readIndex();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(page.indexTable().rows(), 2);
}

} // namespace
