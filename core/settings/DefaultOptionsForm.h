#pragma once
// The default options dialog without its widgets: what its controls show, filled from
// the program settings, read back into them, and set to the factory values by
// "Reset Default". The dialog shows a form and hands the user's form back.

#include "core/settings/ProgramSettings.h"

namespace core {

// One member per control (group) of the dialog.
struct DefaultOptionsForm {
    // Backup to Disc
    bool splitAndSpan = false; // optSplitAndSpan(1) selected, else optSplitAndSpan(0)
    int fileSizeIndex = 0;     // FileSize list position, 0 to 12
    int discSizeIndex = 0;     // DiscSize list position, 0 to 14
    int fileSystem = 0;        // optFileSystem: 0 "Joliet", 1 "UDF 1.50"
    bool finalizeDisc = false;
    bool autoErase = false;
    bool skipError = false;
    bool excludeTopFolder = false;
    bool excludeEmptyFolder = false;
    // Restore from Disc
    bool skipOpen = false;
    bool skipSystem = false;
    int restoreOption = -1; // RestoreOpt 0 to 3; -1 when none is selected

    bool operator==(const DefaultOptionsForm&) const = default;
};

// The settings as the dialog shows them when it opens. A list position beyond its list
// shows the default entry ("20 MB", "10 MB"), and so does a negative one.
DefaultOptionsForm showOptionsOnForm(const ProgramSettings& settings);

// The form into the settings. A form with no replace option selected keeps the stored
// mode.
void readOptionsFromForm(const DefaultOptionsForm& form, ProgramSettings& settings);

// "Reset Default": the controls take the factory values; nothing is saved. Splitting
// and spanning is switched on here, although a settings file without the key reads off.
DefaultOptionsForm resetDefaultOptions();

} // namespace core
