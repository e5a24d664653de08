// Backup discs crafted by hand, as a foreign program or someone who hands over a disc makes
// them: files and a plain index text made into a Joliet image by genisoimage under the label
// "Backup #1", read and restored through the restore page from emulated drive E. A file the
// index names is never removed as what a killed restore left, names that differ only in case
// are each read from their own entry, and an index that holds what the backup never writes (a
// name that is not UTF-8, a number that is not plain decimal digits) is refused as a whole.

#include "EmulatedRestorePage.h"
#include "IndexLines.h"
#include "TreeFingerprint.h"

#include "tests/engine/TempFolder.h"
#include "tests/engine/ToolRunner.h"

#include "restore/FileLibrary.h"
#include "restore/RestoreOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace {

using namespace restoretest;
namespace fs = std::filesystem;
using restore::ReplaceMode;

const std::string kIndexName = "_VORKAN{Photos(2009-12-01-10-30-F)}.bdx";

class CraftedDisc : public ::testing::Test,
                    protected EmulatedEngineHolder,
                    protected EmulatedRestorePage {
protected:
    CraftedDisc() : EmulatedRestorePage(emulated) {}

    void SetUp() override {
        if (testing_support::findTool("genisoimage").empty())
            GTEST_SKIP() << "genisoimage is not installed; it makes the crafted discs";
    }

    // Disc 1 holding `files` (paths with "/" and their bytes) and the index text, made afresh,
    // in drive E; the target folder empty, every file replaced, no rows or prompts.
    void makeDisc(const std::map<std::string, std::string>& files, const std::string& indexText) {
        fs::remove_all(temp / "disc");
        fs::remove_all(targetFolder());
        temp.writeFile("disc/" + kIndexName, indexText);
        for (const auto& [path, bytes] : files)
            temp.writeFile("disc/" + path, bytes);
        const testing_support::ToolResult made = testing_support::ToolRunner(temp / "").run(
            {"genisoimage", "-quiet", "-J", "-joliet-long", "-V", "Backup #1", "-o",
             temp / "disc1.iso", temp / "disc"},
            temp.path().string());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        images = {{1, temp / "disc1.iso"}};
        restoreFromDriveE(images, targetFolder());
        grids.output(core::ActionPage::Restore).clear();
        grids.restoreErrors().clear();
        user.requests.clear();
        promptsBefore = prompt.requests().size();
        user.load('E', images.at(1));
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
// of its own name; a name with no entry of its case is found by the other case.
TEST_F(CraftedDisc, NamesThatDifferOnlyInCaseAreReadFromTheirOwnEntries) {
    IndexLines lines;
    lines.file(QStringLiteral("Readme.txt"), 11)
        .file(QStringLiteral("README.TXT"), 11)
        .folder(QStringLiteral("Docs\\"))
        .file(QStringLiteral("Docs\\notes.txt"), 5);
    makeDisc(
        {{"Readme.txt", "lower bytes"}, {"README.TXT", "UPPER BYTES"}, {"DOCS/NOTES.TXT", "notes"}},
        lines.text());
    restoreAll();
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
    EXPECT_EQ(errorNotes(), QStringList{});
    EXPECT_EQ(treeBelow(targetFolder()),
              (std::map<std::string, std::string>{{"Docs/", ""},
                                                  {"Docs/notes.txt", fingerprint("notes")},
                                                  {"README.TXT", fingerprint("UPPER BYTES")},
                                                  {"Readme.txt", fingerprint("lower bytes")}}));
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
