// Restores from emulated drives into targets where links stand where the restore's folders and
// files go, where the half-joined file or its folder is swapped or a file is put at its name
// while the user changes discs, or where a restored file's names or folder change while it is
// flushed, and from tampered discs: nothing is written, replaced, made or deleted through a
// link below the target (with openat2 and with the walk that stands in for it), no piece goes
// into a file the join did not make or a folder moved away, a file takes its name only where
// it was written and replaces only what the replace mode allows at that moment, a whole file
// of another size than the index's is not restored, and no temporary file outlives a run, nor
// one a killed earlier restore left.

#include "EmulatedRestoreFixture.h"

#include "restore/FileLibrary.h"
#include "restore/RestoreAction.h"
#include "restore/RestoreOptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace restoretest;
namespace fs = std::filesystem;
using restore::ReplaceMode;

std::string modeName(ReplaceMode mode) {
    return restore::replaceModeCaption(mode).toStdString();
}

// The temporary file a copy or join of the target at `path` (below the target folder) writes
// through, as a killed restore leaves it.
std::string temporaryPathOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + restore::FileLibrary::temporaryFileOf({0, QByteArray::fromStdString(name)})
                        .name.toStdString();
}

class HostileTarget : public EmulatedRestore {
protected:
    // big.bin lies in Docs\, which begins on disc 1: a link in Docs' place stands above whole
    // files and a split file.
    explicit HostileTarget(const BackupSetOnDiscs::Variant& variant = {.splitInDocs = true})
        : EmulatedRestore(variant) {
        fs::create_directories(outside());
        std::ofstream(outside() + "/one.txt") << "the outside one.txt";
        std::ofstream(outside() + "/notes.txt") << "the outside notes";
        fs::create_directories(outside() + "/Deeper");
    }

    std::string outside() const { return temp / "outside"; }

    // An empty target, a fresh selection and no trace of the last run.
    void freshRun(ReplaceMode mode) {
        page.showRestoreStep(core::kEditStep);
        startAfresh();
        replacePrompt.questions.clear();
        setMode(mode);
    }

    QString inTarget(const std::string& path) const { return QString::fromStdString(target(path)); }
};

// A link stands where Docs goes: nothing below it is written, made or asked about in any mode,
// each item below it has an error row saying why, the link stays, and the folder it points at
// is as it was. The rest of the set is restored.
TEST_F(HostileTarget, ALinkWhereAFolderGoesIsNeverFollowed) {
    const std::map<std::string, std::string> outsideBefore = treeBelow(outside());
    for (const ReplaceMode mode :
         {ReplaceMode::ReplaceAll, ReplaceMode::Ask, ReplaceMode::SkipExisting}) {
        for (const bool openat2 : {true, false}) {
            SCOPED_TRACE(modeName(mode) + (openat2 ? ", openat2" : ", walk"));
            freshRun(mode);
            withoutOpenat2 = !openat2;
            fs::create_directory_symlink(outside(), target("Docs"));
            readIndex();
            page.startRestore();

            EXPECT_EQ(treeBelow(outside()), outsideBefore);
            EXPECT_TRUE(fs::is_symlink(target("Docs")));
            EXPECT_EQ(fs::read_symlink(target("Docs")), outside());
            const QString link = QStringLiteral("The path is a link.|");
            EXPECT_EQ(
                errorNotes(),
                (QStringList{link + inTarget("Docs"), link + inTarget("Docs/big.bin"),
                             link + inTarget("Docs/one.txt"), link + inTarget("Docs/two.txt")}));
            EXPECT_TRUE(replacePrompt.questions.empty());
            // The split file's pieces are passed over as those of a file not restored.
            EXPECT_EQ(outputNotes(),
                      (QStringList{"Backup #1 2 files restored. 2 files skipped. 2 files error.",
                                   "Backup #2 Success. 1 file skipped.",
                                   "Backup #3 1 file skipped. 1 file error.",
                                   "Backup #4 1 file restored. 1 file error."}));
            EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
            fs::remove(target("Docs"));
            EXPECT_EQ(treeBelow(targetFolder()),
                      (std::map<std::string, std::string>{
                          {"Empty/", ""},
                          {"a.txt", fingerprint(set.files.at("a.txt"))},
                          {"c.txt", fingerprint(set.files.at("c.txt"))},
                          {"z.txt", fingerprint(set.files.at("z.txt"))}}));
        }
    }
    withoutOpenat2 = false;
}

// Docs, made by the restore on disc 1, is swapped for a link while the user changes discs: the
// files of the later discs below it are not written through the link.
TEST_F(HostileTarget, AFolderSwappedForALinkBetweenDiscs) {
    const std::map<std::string, std::string> outsideBefore = treeBelow(outside());
    discPrompt.onRequest = [this](const drives::LoadDiscRequest& request) {
        if (request.restoreDone == 3) { // the prompt for disc 4
            fs::rename(target("Docs"), target("Docs.moved"));
            fs::create_directory_symlink(outside(), target("Docs"));
        }
        discPrompt.cancel = user.promptLoadDisc(request).cancelled;
    };
    readIndex();
    page.startRestore();
    EXPECT_EQ(treeBelow(outside()), outsideBefore);
    EXPECT_EQ(errorNotes(), QStringList{"The path is a link.|" + inTarget("Docs/two.txt")});
    EXPECT_EQ(fileFingerprint(target("Docs.moved/big.bin")), fingerprint(set.files.at(set.big)));
    EXPECT_EQ(fileFingerprint(target("Docs.moved/one.txt")),
              fingerprint(set.files.at("Docs/one.txt")));
    EXPECT_TRUE(fs::is_symlink(target("Docs")));
}

// The half-joined big.bin is swapped for a hard link to a file outside the target, or renamed
// out of the target, while the user changes discs: no later piece is written to it or to what
// stands at its name, which is left as it is; big.bin fails with its error row and the rest
// of the set is restored.
TEST_F(HostileTarget, TheJoinedFileSwappedBetweenDiscsIsNeverWritten) {
    const std::string joined = temporaryPathOf(set.big);
    const std::string moved = outside() + "/moved.part";
    const std::string bytes = set.files.at(set.big);
    for (const bool hardLink : {true, false}) {
        SCOPED_TRACE(hardLink ? "a hard link" : "renamed away");
        freshRun(ReplaceMode::ReplaceAll);
        fs::remove(moved);
        const std::map<std::string, std::string> outsideBefore = treeBelow(outside());
        std::int64_t joinedBefore = -1;
        discPrompt.onRequest = [&](const drives::LoadDiscRequest& request) {
            if (request.restoreDone == 2 && joinedBefore < 0) { // the prompt for disc 3
                joinedBefore = static_cast<std::int64_t>(fs::file_size(target(joined)));
                if (hardLink) {
                    fs::remove(target(joined));
                    fs::create_hard_link(outside() + "/one.txt", target(joined));
                } else {
                    fs::rename(target(joined), moved);
                }
            }
            user.promptLoadDisc(request);
        };
        readIndex();
        page.startRestore();

        std::map<std::string, std::string> outsideAfter = outsideBefore;
        if (!hardLink)
            outsideAfter["moved.part"] =
                fingerprint(bytes.substr(0, static_cast<std::size_t>(joinedBefore)));
        EXPECT_EQ(treeBelow(outside()), outsideAfter);
        EXPECT_EQ(errorNotes(), QStringList{"File restore failed.|" + inTarget(set.big)});
        // Disc 3 holds big.bin's last piece and Docs\one.txt.
        EXPECT_EQ(outputNotes(),
                  (QStringList{"Backup #1 Success. 2 files restored.", "Backup #2 Success.",
                               "Backup #3 1 file restored. 1 file error.",
                               "Backup #4 Success. 2 files restored."}));
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        std::map<std::string, std::string> expected = expectedTree();
        expected.erase(set.big);
        if (hardLink)
            expected[joined] = fingerprint("the outside one.txt");
        EXPECT_EQ(treeBelow(targetFolder()), expected);
    }
}

// Docs, which holds the half-joined Docs\big.bin, is moved out of the target while the user
// changes discs, and a link to it or another folder may stand in its place: no later piece goes
// into the moved folder, big.bin takes no name anywhere and fails with its error row, and
// nothing in the moved folder is written, renamed or removed after the move but the half-joined
// file, which the restore made there: it goes, wherever the folder was moved (out of the target
// or inside it). The rest of the set is restored where the target's own folders allow.
TEST_F(HostileTarget, ASplitFilesFolderMovedBetweenDiscs) {
    struct Case {
        const char* name;
        std::function<void(const std::string& moved)> inItsPlace;
        bool link;
    };
    const Case cases[] = {
        {"nothing in its place", [](const std::string&) {}, false},
        {"a link to it in its place",
         [&](const std::string& moved) { fs::create_directory_symlink(moved, target("Docs")); },
         true},
        {"another folder in its place",
         [&](const std::string&) { fs::create_directory(target("Docs")); }, false},
    };
    for (const bool outOfTarget : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (outOfTarget ? ", moved out of the target" : ", moved inside the target"));
            freshRun(ReplaceMode::ReplaceAll);
            const std::string moved =
                outOfTarget ? outside() + "/Docs.moved" : target("Docs.moved");
            fs::remove_all(moved);
            std::map<std::string, std::string> atMove;
            discPrompt.onRequest = [&](const drives::LoadDiscRequest& request) {
                if (request.restoreDone == 2 && atMove.empty()) { // the prompt for disc 3
                    fs::rename(target("Docs"), moved);
                    c.inItsPlace(moved);
                    atMove = treeBelow(moved);
                }
                user.promptLoadDisc(request);
            };
            readIndex();
            page.startRestore();

            ASSERT_EQ(atMove.erase(temporaryPathOf("big.bin")), 1u)
                << "the half-joined file is in the moved folder";
            EXPECT_EQ(treeBelow(moved), atMove);
            const QString failed = "File restore failed.|" + inTarget(set.big);
            const QString link = QStringLiteral("The path is a link.|");
            EXPECT_EQ(errorNotes(), c.link ? (QStringList{failed, link + inTarget("Docs/one.txt"),
                                                          link + inTarget("Docs/two.txt")})
                                           : QStringList{failed});
            EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
            std::map<std::string, std::string> expected = expectedTree();
            expected.erase(set.big);
            if (c.link) {
                EXPECT_TRUE(fs::is_symlink(target("Docs")));
                fs::remove(target("Docs"));
                for (const char* below : {"Docs/", "Docs/one.txt", "Docs/two.txt"})
                    expected.erase(below);
            }
            if (!outOfTarget)
                fs::remove_all(moved);
            EXPECT_EQ(treeBelow(targetFolder()), expected) << "no temporary file is left";
        }
}

// A file is put where the half-joined Docs\big.bin goes while the user changes discs: the
// replace mode holds when big.bin is to take its name. "Skip existing file" keeps the file
// with a row that says so, "Ask before replacing existing file" asks and does what the answer
// says ("Stop Action" keeps it and stops), "Replace existing file if date is older " keeps a
// newer file (with the row) and replaces an older one, "Replace ALL" replaces it.
TEST_F(HostileTarget, AFilePutWhereASplitFileGoesBetweenDiscs) {
    using A = restore::ReplaceAnswer;
    constexpr std::time_t kLongAgo = 946'728'000; // 2000-01-01, before the backup
    const QString kept = QStringLiteral("Backup #3 Success. 1 file restored. 1 file skipped.");
    const QString replaced = QStringLiteral("Backup #3 Success. 2 files restored.");
    const QString stopped = QStringLiteral("Backup #3 Action stop by user.");
    struct Case {
        const char* name;
        ReplaceMode mode;
        std::vector<A> answers;
        std::time_t putAt; // the put file's modified time; 0: now
        bool replaced;
        bool asked;
        bool row; // kept without a question: a row says it was skipped
        QString discThree;
    };
    const Case cases[] = {
        {"skip", ReplaceMode::SkipExisting, {}, 0, false, false, true, kept},
        {"ask, no", ReplaceMode::Ask, {A::Skip}, 0, false, true, false, kept},
        {"ask, yes", ReplaceMode::Ask, {A::Replace}, 0, true, true, false, replaced},
        {"ask, stop", ReplaceMode::Ask, {A::Stop}, 0, false, true, false, stopped},
        {"if older, a newer file", ReplaceMode::ReplaceIfOlder, {}, 0, false, false, true, kept},
        {"if older, an older file",
         ReplaceMode::ReplaceIfOlder,
         {},
         kLongAgo,
         true,
         false,
         false,
         replaced},
        {"replace all", ReplaceMode::ReplaceAll, {}, 0, true, false, false, replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun(c.mode);
        replacePrompt.answers = c.answers;
        bool put = false;
        discPrompt.onRequest = [&](const drives::LoadDiscRequest& request) {
            if (request.restoreDone == 2 && !put) { // the prompt for disc 3, big.bin's last
                put = true;
                std::ofstream(target(set.big)) << "mine";
                if (c.putAt != 0)
                    fs::last_write_time(target(set.big),
                                        std::chrono::file_clock::from_sys(
                                            std::chrono::system_clock::from_time_t(c.putAt)));
            }
            user.promptLoadDisc(request);
        };
        readIndex();
        page.startRestore();

        ASSERT_TRUE(put);
        EXPECT_EQ(fileFingerprint(target(set.big)),
                  c.replaced ? fingerprint(set.files.at(set.big)) : fingerprint("mine"));
        QStringList asked;
        for (const restore::ReplaceQuestion& question : replacePrompt.questions)
            asked << question.pathBelowTarget;
        EXPECT_EQ(asked, c.asked ? QStringList{"Docs/big.bin"} : QStringList{});
        EXPECT_EQ(errorNotes(),
                  c.row ? QStringList{"Skipped: the file appeared or changed during the restore.|" +
                                      inTarget(set.big)}
                        : QStringList{});
        ASSERT_GE(outputNotes().size(), 3);
        EXPECT_EQ(outputNotes()[2], c.discThree);
        EXPECT_EQ(eventLog.texts().back(),
                  c.discThree == stopped ? "Action stop by user." : "Restore action finished.");
        EXPECT_EQ(temporaryFilesLeft(), std::vector<std::string>{});
    }
}

// A file is put where c.txt goes while its copy is flushed: the replace mode holds when c.txt
// is to take its name, as for a split file.
TEST_F(HostileTarget, AFilePutWhereAWholeFileGoesDuringItsCopy) {
    using A = restore::ReplaceAnswer;
    struct Case {
        const char* name;
        ReplaceMode mode;
        std::vector<A> answers;
        bool replaced;
        bool asked;
        bool row;
    };
    const Case cases[] = {
        {"skip", ReplaceMode::SkipExisting, {}, false, false, true},
        {"ask, no", ReplaceMode::Ask, {A::Skip}, false, true, false},
        {"ask, yes", ReplaceMode::Ask, {A::Replace}, true, true, false},
        {"if older, a newer file", ReplaceMode::ReplaceIfOlder, {}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun(c.mode);
        replacePrompt.answers = c.answers;
        const fs::path flushedName = fs::canonical(targetFolder()) / temporaryPathOf("c.txt");
        bool put = false;
        onFlush = [&](int fd) {
            if (!put && fs::read_symlink("/proc/self/fd/" + std::to_string(fd)) == flushedName) {
                put = true;
                std::ofstream(target("c.txt")) << "mine";
            }
        };
        readIndex();
        page.startRestore();
        onFlush = nullptr;

        ASSERT_TRUE(put);
        EXPECT_EQ(fileFingerprint(target("c.txt")),
                  c.replaced ? fingerprint(set.files.at("c.txt")) : fingerprint("mine"));
        QStringList asked;
        for (const restore::ReplaceQuestion& question : replacePrompt.questions)
            asked << question.pathBelowTarget + u' ' + QString::number(question.existing.size);
        EXPECT_EQ(asked, c.asked ? QStringList{"c.txt 4"} : QStringList{});
        EXPECT_EQ(errorNotes(),
                  c.row ? QStringList{"Skipped: the file appeared or changed during the restore.|" +
                                      inTarget("c.txt")}
                        : QStringList{});
        EXPECT_EQ(outputNotes()[0], c.replaced ? "Backup #1 Success. 2 files restored."
                                               : "Backup #1 Success. 1 file restored. 1 file "
                                                 "skipped.");
        EXPECT_EQ(temporaryFilesLeft(), std::vector<std::string>{});
    }
}

// While a restored file's data are flushed, someone puts a link at its temporary name, or
// moves its folder away: it takes no name, fails with its error row, and the link, the file it
// points at and the moved folder stay as they were, but for the file written, which goes.
// Copied whole files and joined split files alike.
TEST_F(HostileTarget, TheFlushCannotBeUsedToSwapTheRestoredFile) {
    struct Case {
        const char* name;
        std::string path; // the file whose flush is used
        bool moveFolder;  // else a link to outside/one.txt at its temporary name
        bool inside;      // the folder moved inside the target, else out of it
    };
    const Case cases[] = {
        {"a link at a copied file's temporary name", "c.txt", false, false},
        {"a link at a joined file's temporary name", "Docs/big.bin", false, false},
        {"a joined file's folder moved out of the target", "Docs/big.bin", true, false},
        {"a joined file's folder moved inside the target", "Docs/big.bin", true, true},
        {"a copied file's folder moved out of the target", "Docs/one.txt", true, false},
        {"a copied file's folder moved inside the target", "Docs/one.txt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun(ReplaceMode::ReplaceAll);
        const std::string moved = c.inside ? target("Docs.moved") : outside() + "/Docs.moved";
        fs::remove_all(moved);
        const std::map<std::string, std::string> outsideBefore = treeBelow(outside());
        const std::string temporary = target(temporaryPathOf(c.path));
        // The kernel names an open file by its path without links.
        const fs::path flushedName = fs::canonical(targetFolder()) / temporaryPathOf(c.path);
        std::map<std::string, std::string> atFlush;
        onFlush = [&](int fd) {
            const fs::path flushed = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
            if (flushed != flushedName || !atFlush.empty())
                return;
            if (c.moveFolder) {
                fs::rename(target("Docs"), moved);
                atFlush = treeBelow(moved);
            } else {
                fs::remove(temporary);
                fs::create_symlink(outside() + "/one.txt", temporary);
                atFlush = treeBelow(outside());
            }
        };
        readIndex();
        page.startRestore();
        onFlush = nullptr;

        ASSERT_FALSE(atFlush.empty());
        EXPECT_EQ(errorNotes(), QStringList{"File restore failed.|" + inTarget(c.path)});
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        std::map<std::string, std::string> expected = expectedTree();
        expected.erase(c.path);
        if (c.moveFolder) {
            // The file written goes from the moved folder; nothing else there changes.
            const std::string leaf = c.path.substr(c.path.find('/') + 1);
            EXPECT_EQ(atFlush.erase(temporaryPathOf(leaf)), 1u)
                << "the file written is in the moved folder at the flush";
            EXPECT_EQ(treeBelow(moved), atFlush);
            // What the folder held when it moved is not in the target any more.
            for (const auto& [path, fingerprint] : atFlush)
                expected.erase("Docs/" + path);
            fs::remove_all(moved);
            EXPECT_EQ(treeBelow(outside()), outsideBefore);
        } else {
            EXPECT_EQ(treeBelow(outside()), outsideBefore);
            EXPECT_TRUE(fs::is_symlink(temporary)) << "the link is not the restore's to remove";
            fs::remove(temporary);
        }
        EXPECT_EQ(treeBelow(targetFolder()), expected);
    }
}

// A link where a file goes is replaced by the restored file and never followed; a dangling one
// is an existing file too. Skipping keeps the links as they are.
TEST_F(HostileTarget, ALinkWhereAFileGoesIsReplacedNeverFollowed) {
    const std::map<std::string, std::string> outsideBefore = treeBelow(outside());
    struct Case {
        ReplaceMode mode;
        bool replaced;
    };
    for (const Case& c : {Case{ReplaceMode::ReplaceAll, true}, Case{ReplaceMode::Ask, true},
                          Case{ReplaceMode::SkipExisting, false}}) {
        SCOPED_TRACE(modeName(c.mode));
        freshRun(c.mode);
        fs::create_directories(target("Docs"));
        const std::map<std::string, std::string> links{{"a.txt", outside() + "/notes.txt"},
                                                       {"c.txt", temp / "nowhere"},
                                                       {set.big, outside() + "/one.txt"}};
        for (const auto& [path, pointsAt] : links)
            fs::create_symlink(pointsAt, target(path));
        using A = restore::ReplaceAnswer;
        replacePrompt.answers = {A::Replace, A::Replace, A::Replace};
        readIndex();
        page.startRestore();

        EXPECT_EQ(treeBelow(outside()), outsideBefore);
        EXPECT_FALSE(fs::exists(temp / "nowhere"));
        EXPECT_EQ(errorNotes(), QStringList{});
        QStringList asked;
        for (const restore::ReplaceQuestion& question : replacePrompt.questions)
            asked << question.targetPath;
        EXPECT_EQ(asked, c.mode == ReplaceMode::Ask
                             ? (QStringList{inTarget("a.txt"), inTarget("c.txt"),
                                            inTarget("Docs/big.bin")})
                             : QStringList{});
        for (const auto& [path, pointsAt] : links) {
            SCOPED_TRACE(path);
            if (c.replaced) {
                EXPECT_FALSE(fs::is_symlink(target(path)));
                EXPECT_EQ(fileFingerprint(target(path)), fingerprint(set.files.at(path)));
            } else {
                ASSERT_TRUE(fs::is_symlink(target(path)));
                EXPECT_EQ(fs::read_symlink(target(path)), pointsAt);
            }
        }
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
    }
}

// A restore killed in the middle of files left their temporary files (their names follow from
// the targets'): the next restore into the target removes each, also for files it then skips.
TEST_F(HostileTarget, WhatAKilledRestoreLeftIsRemoved) {
    for (const ReplaceMode mode : {ReplaceMode::ReplaceAll, ReplaceMode::SkipExisting}) {
        SCOPED_TRACE(modeName(mode));
        freshRun(mode);
        const bool targetsExist = mode == ReplaceMode::SkipExisting;
        fs::create_directories(target("Docs"));
        for (const auto& [path, bytes] : set.files) {
            std::ofstream(target(temporaryPathOf(path))) << std::string(2 << 20, 'k');
            if (targetsExist)
                std::ofstream(target(path)) << "mine";
        }
        ASSERT_EQ(temporaryFilesLeft().size(), set.files.size());
        readIndex();
        page.startRestore();
        EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
        EXPECT_EQ(temporaryFilesLeft(), std::vector<std::string>{});
        for (const auto& [path, bytes] : set.files)
            EXPECT_EQ(fileFingerprint(target(path)), fingerprint(targetsExist ? "mine" : bytes))
                << path;
    }
}

// Discs of another backup carrying the same labels, or damaged ones: whole files whose disc
// holds another number of bytes than the index gives.
class TamperedDiscs : public HostileTarget {
protected:
    TamperedDiscs()
        : HostileTarget({.discBytes = {{"a.txt", std::string(200'000, 'L')}, // index: 3,000
                                       {"c.txt", "four"},                    // index: 300,000
                                       {"z.txt", ""}}}) {}                   // index: 20
};

// They are not restored, an existing target stays as it was, each has an error row and counts
// as an error of its disc.
TEST_F(TamperedDiscs, WholeFilesOfAnotherSizeAreNotRestored) {
    for (const bool targetsExist : {true, false}) {
        SCOPED_TRACE(targetsExist ? "over existing files" : "into an empty target");
        freshRun(ReplaceMode::ReplaceAll);
        for (const char* path : {"a.txt", "c.txt", "z.txt"})
            if (targetsExist)
                std::ofstream(target(path)) << "mine";
        readIndex();
        page.startRestore();
        const QString failed = QStringLiteral("File restore failed.|");
        EXPECT_EQ(errorNotes(), (QStringList{failed + inTarget("a.txt"), failed + inTarget("c.txt"),
                                             failed + inTarget("z.txt")}));
        EXPECT_EQ(outputNotes(), (QStringList{"Backup #1 2 files error.", "Backup #2 Success.",
                                              "Backup #3 Success. 2 files restored.",
                                              "Backup #4 1 file restored. 1 file error."}));
        std::map<std::string, std::string> expected = expectedTree();
        for (const char* path : {"a.txt", "c.txt", "z.txt"}) {
            if (targetsExist)
                expected[path] = fingerprint("mine");
            else
                expected.erase(path);
        }
        EXPECT_EQ(treeBelow(targetFolder()), expected);
    }
}

// Disc 3 lacks Docs\one.txt: at the question whether to go on, big.bin is joined up to its
// third piece.
class ADiscLackingAFile : public HostileTarget {
protected:
    ADiscLackingAFile() : HostileTarget({.leftOff = {"Docs/one.txt"}}) {}
};

// No ends the run and its half-joined file; the next Restore begins again at big.bin's first
// disc and restores it whole.
TEST_F(ADiscLackingAFile, NoAtTheQuestionLeavesNoTemporaryFile) {
    prompt.answerNext(core::MessageAnswer::No);
    readIndex();
    page.startRestore();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Backup disc #3"));
    EXPECT_EQ(eventLog.texts().back(), "Action stop by user.");
    EXPECT_EQ(temporaryFilesLeft(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(target("big.bin")));
    EXPECT_EQ(page.restoreAction().runState().discsDone, 0);

    prompt.answerNext(core::MessageAnswer::Yes);
    grids.output(core::ActionPage::Restore).clear();
    page.startRestore();
    EXPECT_EQ(eventLog.texts().back(), "Restore action finished.");
    EXPECT_EQ(outputNotes().front(), "Backup #1 Success. 2 files restored.");
    std::map<std::string, std::string> expected = expectedTree();
    expected.erase("Docs/one.txt");
    EXPECT_EQ(treeBelow(targetFolder()), expected);
    EXPECT_EQ(errorNotes(), QStringList{"Backup file not found.|E:\\Docs\\one.txt"});
}

} // namespace
