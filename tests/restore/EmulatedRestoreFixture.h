#pragma once
// A restore of the backup set (or a variant of it) from emulated drives through the engine
// library, as the program restores: one drive, a disc ejected after each, every file replaced,
// the index read from disc 1 and everything ticked.

#include "BackupSetOnDiscs.h"
#include "EmulatedRestorePage.h"

#include "tests/drives/EmulatedEngine.h"

#include "core/program/ActionRun.h"
#include "drives/DiscPrompt.h"
#include "emulator/Emulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace restoretest {

class EmulatedRestore : public ::testing::Test,
                        protected EmulatedEngineHolder,
                        protected EmulatedRestorePage {
protected:
    explicit EmulatedRestore(const BackupSetOnDiscs::Variant& variant = {})
        : EmulatedRestorePage(emulated), set(temp, "set", variant) {
        restoreFromDriveE(set.images, targetFolder());
    }

    std::string targetFolder() const { return temp / "target"; }
    std::string target(const std::string& path) const { return targetFolder() + "/" + path; }

    // Disc 1 in drive E, its index read, the tree built and everything ticked.
    void readIndex() {
        user.load('E', set.images.at(1));
        page.indexReading().loadIndexText(
            core::DiscPlace{u'E', u'\\' + QString::fromStdString(set.indexName)});
        page.buildRestoreTree();
        page.selectAllRestoreItems();
        page.showRestoreStep(core::kReadyStep);
    }

    // What the set restores: its files and folders.
    std::map<std::string, std::string> expectedTree() const {
        std::map<std::string, std::string> tree{{"Empty/", ""}, {"Docs/", ""}};
        for (const auto& [path, bytes] : set.files)
            tree[path] = fingerprint(bytes);
        return tree;
    }

    // The next case of a table starts afresh: an empty target, no output or error rows, no
    // prompts.
    void startAfresh() {
        std::filesystem::remove_all(targetFolder());
        std::filesystem::create_directories(targetFolder());
        grids.output(core::ActionPage::Restore).clear();
        grids.restoreErrors().clear();
        user.requests.clear();
    }

    // The temporary files of the restore below the target folder.
    std::vector<std::string> temporaryFilesLeft() const {
        std::vector<std::string> left;
        for (const auto& [path, fingerprint] : treeBelow(targetFolder()))
            if (path.find(".restore-") != std::string::npos)
                left.push_back(path);
        return left;
    }

    // Stops the run at the first copy-progress pass once the caption has named `path` for the
    // `nth` time (a copy or a piece's append).
    void stopWhileRestoring(const std::string& path, int nth) {
        view.captions[core::ActionPage::Restore].clear();
        pump.onPass =
            [this, caption = QStringLiteral("Restoring - ") + QString::fromStdString(target(path)),
             nth, stopped = false](int) mutable {
                if (!stopped && view.captions[core::ActionPage::Restore].count(caption) >= nth) {
                    stopped = true;
                    core::RunningAction::requestStop(); // the Stop button
                }
            };
    }

    testing_support::TempFolder temp;
    BackupSetOnDiscs set;
};

} // namespace restoretest
