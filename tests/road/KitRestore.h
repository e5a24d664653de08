#pragma once
// Mendloft's restore of a road backup: the kit started in this process as main() starts it (the
// main program's parts gone), with its own Mendloft.dat naming the emulated recorders E and F in
// several-drives mode and the emulator configured beforehand; its device settings confirmed at
// the first activation, disc 1 put in, Read Index, Yes to restoring every item, Restore, and the
// discs put in as its load-disc dialog asks for them.

#include "PageRestore.h"

#include <QString>

#include <filesystem>
#include <functional>

namespace roadtest {

struct KitRestoreRun {
    RestoreOutcome outcome;
    QStringList prompts; // the load-disc dialog's prompt texts
    bool finished = false;
};

// The kit's settings file, with the Devices section naming the emulated recorders.
void writeKitSettings(const QString& settingsFile);

// How the user puts disc `disc` of the set into drive `letter`.
using DiscLoading = std::function<void(char letter, int disc)>;

// Restores everything of `set` into `target` with the kit; `emulatorFolder` is the emulator
// the kit's engine finds, with recorders E and F. The discs go in as `load` puts them, by
// default from the set's image files.
KitRestoreRun restoreWithKit(const QString& runtimeFolder,
                             const std::filesystem::path& emulatorFolder, const BurntSet& set,
                             const std::filesystem::path& target, DiscLoading load = {});

} // namespace roadtest
