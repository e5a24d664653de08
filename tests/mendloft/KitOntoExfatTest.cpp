// Restores through the kit, started in this process offscreen, onto an exFAT volume mounted
// through FUSE, from four-disc backup sets written onto emulated discs through the backup index
// writer and the engine: Read Index on the kit's page, everything ticked, Restore in the mode the
// kit starts with ("Ask before replacing existing file"), the discs put into the drive as the
// load-disc dialog asks for them, and the kernel made to forget every file it does not hold open
// at each of those prompts and just before each rename of a restored file (ForgettingRenames),
// so that FUSE gives the files new numbers.
//
// A set of a few thousand files, whole files and a split file joined across discs: every file
// restored, byte for byte, with no error row and no temporary file left. Sets with names that
// exFAT takes for one (letter case, also beyond Latin-1 by its upcase table), in each replace
// mode the user can tick: the file that comes second gets its error row, counted as an error of
// its disc, nobody is asked, and the first keeps its bytes; names exFAT keeps apart are both
// restored.
//
// Where no exFAT volume can be mounted the tests skip; the restore page's tests restore the same
// sets onto stand-in volumes that renumber their files or fold names
// (tests/restore/RenumberingVolumeTest.cpp, FoldedNamesTest.cpp).

#include "ForgettingRenames.h"
#include "KitSetUser.h"

#include "tests/support/ExfatVolume.h"

#include "core/grids/RestoreErrorGrid.h"
#include "core/records/OutputGrid.h"
#include "drives/ui/LoadDiscDialog.h"
#include "restore/RestoreOptions.h"
#include "restore/ui/ReplaceDialog.h"
#include "shell/ui/ActionPageView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kittest {
namespace {

namespace fs = std::filesystem;
using restoretest::BackupSetOnDiscs;

constexpr int kManyFiles = 2'000;
// A restore of thousands of files onto FUSE under the sanitizers on a slow machine.
constexpr int kRestoreTimeoutMs = 5 * 60 * 1000;

// What the kit's lists show after the restore.
struct KitOutcome {
    QStringList notes;  // the output rows: label and note
    QStringList errors; // the restore error rows: error|path
    QStringList events;
    QStringList prompts;  // the load-disc dialog's prompt texts
    QStringList messages; // the message boxes shown
    int replaceQuestions = 0;
    int renames = 0; // made while the restore ran, each after the kernel forgot
};

// The rows as lines of text, for the comparison's message.
std::string lines(const QStringList& rows) {
    return rows.join(u'\n').toStdString();
}

class KitOntoExfat : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (IsSkipped())
            return;
        exfat.emplace(temp.path());
        if (!exfat->mounted())
            GTEST_SKIP() << exfat->skipReason()
                         << "; the restore page's tests onto stand-in volumes stand in "
                            "(ManyFilesOnARenumberingVolume, FoldedNames)";
    }

    std::string target() const { return (exfat->path() / "target").string(); }

    // Everything of `set` restored by the kit into target() in the replace mode whose button
    // the user ticks (the kit starts with the asking one), each disc put into E when the
    // load-disc dialog asks for it, the kernel's caches dropped at each of its prompts and
    // before each rename.
    KitOutcome restore(const BackupSetOnDiscs& set,
                       restore::ReplaceMode mode = restore::ReplaceMode::Ask) {
        fs::remove_all(target());
        fs::create_directories(target());
        const auto load = [&](int disc) {
            loadSetDisc(dir.path() / "emulator", set, disc);
        };
        KitOutcome out;
        RunningKit run(runtimeFolder());
        vorkan2test::NextDialog devices(confirmFirstSingleDrive, vorkan2test::driveListsFilled);
        int nextDisc = 2;
        vorkan2test::LoadDiscPrompts user([&](int, drives::ui::LoadDiscDialog& dialog) {
            testsupport::ExfatVolume::forgetCachedInodes();
            if (nextDisc <= BackupSetOnDiscs::kDiscs) {
                load(nextDisc++);
                dialog.okButton()->click();
            } else {
                ADD_FAILURE() << "a disc asked for beyond the set";
                dialog.stopButton()->click();
            }
        });
        // Each question about replacing a file, were one asked, answered "&No".
        QTimer replaceQuestions;
        QObject::connect(&replaceQuestions, &QTimer::timeout, [&out] {
            auto* question =
                qobject_cast<restore::ui::ReplaceDialog*>(QApplication::activeModalWidget());
            if (!question || !question->isVisible())
                return;
            ++out.replaceQuestions;
            question->button(restore::ReplaceAnswer::Skip)->click();
        });
        replaceQuestions.start(20);
        vorkan2test::MessageBoxAnswers answers;

        run.afterDeviceSettings(devices, [&] {
            load(1);
            if (!readIndexAndTickAll(run, target())) {
                ADD_FAILURE() << "the kit read no index";
                run.window().close();
                return;
            }
            if (!tickReplaceMode(run, mode)) {
                ADD_FAILURE() << "no button for the replace mode";
                run.window().close();
                return;
            }
            shell::ui::ActionPageView* view = run.window().page();
            view->nextButton()->click();
            EXPECT_EQ(view->nextButton()->text(), QStringLiteral("Res&tore"));
            const ForgettingRenames forgetting;
            view->nextButton()->click();
            EXPECT_TRUE(waitUntil(
                [&] {
                    return !run.gate().actionBusy &&
                           run.events().contains(QStringLiteral("Restore action finished."));
                },
                kRestoreTimeoutMs));
            out.renames = forgetting.renames();
            run.window().close();
        });
        EXPECT_EQ(vorkan2test::runEventLoop(kRestoreTimeoutMs + 60'000), 0);

        auto* lists = run.window().actionLists();
        if (const auto* output =
                dynamic_cast<const core::OutputGrid*>(&lists->outputView()->grid()))
            for (int row = 1; row <= output->dataRows(); ++row)
                out.notes << output->record(row).labelId + u' ' + output->record(row).note;
        if (const auto* errors =
                dynamic_cast<const core::RestoreErrorGrid*>(&lists->errorView()->grid()))
            for (int row = 1; row <= errors->dataRows(); ++row)
                out.errors << errors->text(row, 3) + u'|' + errors->text(row, 4);
        out.events = run.events();
        out.prompts = user.prompts;
        out.messages = answers.texts;
        return out;
    }

    // The button of `mode` among the restore options, shown and enabled, clicked: false when
    // there is none.
    static bool tickReplaceMode(RunningKit& run, restore::ReplaceMode mode) {
        for (QRadioButton* option : run.window().findChildren<QRadioButton*>()) {
            if (option->text() == restore::replaceModeCaption(mode) && option->isVisible() &&
                option->isEnabled()) {
                option->click();
                return option->isChecked() && run.kit->restorePage().options().restoreMode == mode;
            }
        }
        return false;
    }

    testing_support::TempFolder temp;
    std::optional<testsupport::ExfatVolume> exfat; // unmounted before `temp` goes
};

TEST_F(KitOntoExfat, EveryFileOfThousandsIsRestored) {
    const BackupSetOnDiscs set{temp, "set", {.manyFiles = kManyFiles}};
    const KitOutcome out = restore(set);

    EXPECT_EQ(lines(out.notes),
              lines({"Backup #1 Success. 1002 files restored.", "Backup #2 Success.",
                     "Backup #3 Success. 502 files restored.",
                     "Backup #4 Success. 502 files restored."}));
    EXPECT_TRUE(out.errors.isEmpty())
        << out.errors.size()
        << " error rows, the first: " << out.errors.mid(0, 5).join(u'\n').toStdString();
    EXPECT_EQ(out.events.value(out.events.size() - 1).toStdString(), "Restore action finished.");
    EXPECT_EQ(out.prompts.size(), 3) << lines(out.prompts);
    EXPECT_EQ(out.replaceQuestions, 0);
    EXPECT_EQ(lines(out.messages), "Do you want to restore all backup items?");
    EXPECT_GE(out.renames, static_cast<int>(set.files.size()))
        << "every file took its name after the kernel forgot";
    const std::map<std::string, std::string> restored = restoretest::treeBelow(target());
    const std::map<std::string, std::string> expected = set.restoredTree();
    EXPECT_TRUE(restored == expected) << restoretest::treeDifferences(expected, restored);
}

TEST_F(KitOntoExfat, OfTwoNamesExfatTakesForOneTheSecondIsHeld) {
    const BackupSetOnDiscs set{temp, "set", {.caseTwins = true}};
    const KitOutcome out = restore(set);

    const QString at = QString::fromStdString(target()) + u'/';
    const QString heldFor = QStringLiteral(
        "Not restored: the target's file system holds this name for another file of the "
        "restore: ");
    EXPECT_EQ(lines(out.errors),
              lines({heldFor + at + "BIG.BIN|" + at + "big.bin",
                     heldFor + at + "Docs/Notes.txt|" + at + "Docs/NOTES.TXT",
                     QStringLiteral("Not restored: the target's file system holds this "
                                    "name for a folder of the restore: ") +
                         at + "Empty|" + at + "empty"}));
    EXPECT_EQ(lines(out.notes), lines({"Backup #1 Success. 3 files restored.", "Backup #2 Success.",
                                       "Backup #3 2 files restored. 1 file error.",
                                       "Backup #4 3 files restored. 2 files error."}));
    EXPECT_EQ(out.events.value(out.events.size() - 1).toStdString(), "Restore action finished.");
    EXPECT_EQ(out.replaceQuestions, 0) << "nobody is asked";
    EXPECT_GE(out.renames, 8) << "the files restored took their names after the kernel forgot";

    // The first file to a name keeps it, with its bytes; the folder DOCS is Docs there.
    std::map<std::string, std::string> expected = set.restoredTree();
    for (const char* second : {"big.bin", "Docs/NOTES.TXT", "empty", "DOCS/"})
        expected.erase(second);
    expected["Docs/three.txt"] = expected.at("DOCS/three.txt");
    expected.erase("DOCS/three.txt");
    const std::map<std::string, std::string> restored = restoretest::treeBelow(target());
    EXPECT_TRUE(restored == expected) << restoretest::treeDifferences(expected, restored);
}

TEST_F(KitOntoExfat, LettersBeyondLatin1ThatExfatFoldsAreHeldInEveryMode) {
    const BackupSetOnDiscs set{temp, "set", {.widerTwins = true}};
    for (const restore::ReplaceMode mode :
         {restore::ReplaceMode::ReplaceAll, restore::ReplaceMode::Ask,
          restore::ReplaceMode::ReplaceIfOlder, restore::ReplaceMode::SkipExisting}) {
        SCOPED_TRACE(restore::replaceModeCaption(mode).toStdString());
        const KitOutcome out = restore(set, mode);

        const QString at = QString::fromStdString(target()) + u'/';
        QStringList errors;
        for (const auto& [first, second] :
             {std::pair{"Folds/ạ.txt", "Folds/Ạ.txt"}, std::pair{"Folds/ǆ.txt", "Folds/Ǆ.txt"},
              std::pair{"Folds/ａ.txt", "Folds/Ａ.txt"},
              std::pair{"Folds/Ạ/n.txt", "Folds/ạ/n.txt"}})
            errors << QStringLiteral("Not restored: the target's file system holds this name for "
                                     "another file of the restore: ") +
                          at + QString::fromUtf8(first) + u'|' + at + QString::fromUtf8(second);
        EXPECT_EQ(lines(out.errors), lines(errors));
        EXPECT_EQ(lines(out.notes),
                  lines({"Backup #1 Success. 2 files restored.", "Backup #2 Success.",
                         "Backup #3 Success. 2 files restored.",
                         "Backup #4 10 files restored. 4 files error."}));
        EXPECT_EQ(out.events.value(out.events.size() - 1).toStdString(),
                  "Restore action finished.");
        EXPECT_EQ(out.replaceQuestions, 0) << "nobody is asked";

        // The first of each pair keeps its bytes, ı.txt and I.txt, ſ.txt and S.txt are all
        // there, and the folder ạ is Ạ.
        std::map<std::string, std::string> expected = set.restoredTree();
        for (const char* second :
             {"Folds/Ạ.txt", "Folds/Ǆ.txt", "Folds/Ａ.txt", "Folds/ạ/n.txt", "Folds/ạ/"})
            expected.erase(second);
        const std::map<std::string, std::string> restored = restoretest::treeBelow(target());
        EXPECT_TRUE(restored == expected) << restoretest::treeDifferences(expected, restored);
    }
}

} // namespace
} // namespace kittest
