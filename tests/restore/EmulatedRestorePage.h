#pragma once
// VORKAN2's restore page over emulated recorders: the program's disc reader over the
// emulator's drives, and a user who loads the discs the load-disc prompt asks for.

#include "DiscLoadingUser.h"
#include "PageFixture.h"

#include "tests/drives/EmulatedEngine.h"

#include <filesystem>
#include <map>
#include <string>

namespace restoretest {

// The engine and emulator of a fixture, as a base listed before the page so that they exist
// before the page that uses them.
struct EmulatedEngineHolder {
    drivestest::EmulatedEngine emulated;
};

struct EmulatedRestorePage : PageFixture {
    explicit EmulatedRestorePage(drivestest::EmulatedEngine& emulated)
        : PageFixture(&emulated.engine, core::Program::Main, emulated.discReader.get()),
          user(state.recorders, emulated) {
        discPrompt.onRequest = [this](const drives::LoadDiscRequest& request) {
            discPrompt.cancel = user.promptLoadDisc(request).cancelled;
        };
    }

    // The output rows: "label note".
    QStringList outputNotes() const {
        QStringList notes;
        const core::OutputGrid& output = grids.output(core::ActionPage::Restore);
        for (int row = 1; row <= output.dataRows(); ++row)
            notes << output.record(row).labelId + u' ' + output.record(row).note;
        return notes;
    }
    // The restore error rows: "name|error".
    QStringList errorNotes() const {
        QStringList notes;
        const core::RestoreErrorGrid& errors = grids.restoreErrors();
        for (int row = 1; row <= errors.dataRows(); ++row)
            notes << errors.text(row, 3) + u'|' + errors.text(row, 4);
        return notes;
    }

    // One drive E whose disc is ejected after each, the discs `images` loaded when asked for,
    // every file replaced, restored into `folder` (made here).
    void restoreFromDriveE(const std::map<int, std::string>& images, const std::string& folder) {
        user.images = &images;
        state.recorders.inUse = {u'E'};
        state.context.editDevices().deviceMode = 0;
        state.context.editDevices().singleEject = 1;
        std::filesystem::create_directories(folder);
        page.setRestoreTarget(QString::fromStdString(folder));
        setMode(restore::ReplaceMode::ReplaceAll);
    }

    void setMode(restore::ReplaceMode mode) {
        restore::RestoreOptions options = page.options();
        options.restoreMode = mode;
        page.setOptions(options);
    }

    DiscLoadingUser user;
};

// The restore page of the program over burnt discs, put back into drive E as the user loads
// them; everything ticked, restored into a fresh target folder.
struct DiscRestore : EmulatedRestorePage {
    DiscRestore(drivestest::EmulatedEngine& emulated, std::map<int, std::string> discs)
        : EmulatedRestorePage(emulated), images(std::move(discs)) {
        restoreFromDriveE(images, target());
    }

    std::string target() const { return (dir / "target").string(); }

    // Disc 1 in drive E, the index read from it, everything ticked, the ready step.
    void readIndex(const std::string& indexName) {
        user.load('E', images.at(1));
        page.indexReading().loadIndexText(
            core::DiscPlace{u'E', u'\\' + QString::fromStdString(indexName)});
        page.buildRestoreTree();
        page.selectAllRestoreItems();
        page.showRestoreStep(core::kReadyStep);
    }

    std::map<int, std::string> images;
};

} // namespace restoretest
