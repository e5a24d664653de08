/*
 * Converts between ProgramSettings and the dialog's form in both directions, and builds the
 * factory form. Stored values are normalised on the way in: a list position outside its list shows
 * the default entry, a FileSystem other than 1 shows as 0, and a restore option outside 0 to 3
 * shows as -1, meaning none selected. On the way out, -1 leaves the stored Default as it was, and
 * the reset form changes no settings until it is read back.
 */
#include "core/settings/DefaultOptionsForm.h"

namespace core {

namespace {

constexpr int kDefaultFileSizeIndex = 2; // "20 MB"
constexpr int kDefaultDiscSizeIndex = 5; // "10 MB"
constexpr int kAskBeforeReplacing = 1;

// With a 13-entry list, position 12 stays 12, while 13 or -1 gives the fallback.
int listPositionOr(int position, const QStringList& list, int fallback) {
    return position < 0 || position >= list.size() ? fallback : position;
}

} // namespace

DefaultOptionsForm showOptionsOnForm(const ProgramSettings& settings) {
    DefaultOptionsForm form;
    form.splitAndSpan = settings.SplitFile;
    form.finalizeDisc = settings.Finalize;
    form.autoErase = settings.AutoErase;
    form.excludeTopFolder = settings.ExcludeTopFolder;
    form.excludeEmptyFolder = settings.ExcludeEmptyFolder;
    // Any stored value other than 1, such as 2 or -1, shows as position 0.
    form.fileSystem = settings.FileSystem == 1 ? 1 : 0;
    form.skipError = settings.SkipError;
    form.skipOpen = settings.skipOpen;
    form.skipSystem = settings.skipSystem;
    // Values outside 0 to 3 leave every restore choice unselected (-1).
    form.restoreOption = settings.Default >= 0 && settings.Default <= 3 ? settings.Default : -1;
    form.fileSizeIndex =
        listPositionOr(settings.SplitSize, fileSizeChoices(), kDefaultFileSizeIndex);
    form.discSizeIndex =
        listPositionOr(settings.SplitSize2, remainingSpaceChoices(), kDefaultDiscSizeIndex);
    return form;
}

void readOptionsFromForm(const DefaultOptionsForm& form, ProgramSettings& settings) {
    settings.Finalize = form.finalizeDisc;
    settings.AutoErase = form.autoErase;
    settings.ExcludeTopFolder = form.excludeTopFolder;
    settings.ExcludeEmptyFolder = form.excludeEmptyFolder;
    settings.SkipError = form.skipError;
    settings.skipOpen = form.skipOpen;
    settings.skipSystem = form.skipSystem;
    // Any non-zero form value is stored as 1.
    settings.FileSystem = form.fileSystem == 0 ? 0 : 1;
    settings.SplitFile = form.splitAndSpan;
    // -1 (no choice selected) falls through here, so the stored Default is kept.
    if (form.restoreOption >= 0 && form.restoreOption <= 3)
        settings.Default = form.restoreOption;
    // List positions are stored as given, without a check against their lists.
    settings.SplitSize = form.fileSizeIndex;
    settings.SplitSize2 = form.discSizeIndex;
}

DefaultOptionsForm resetDefaultOptions() {
    DefaultOptionsForm form;
    form.splitAndSpan = true;
    form.finalizeDisc = false;
    form.autoErase = false;
    form.excludeTopFolder = true;
    form.excludeEmptyFolder = true;
    form.skipError = true;
    form.skipSystem = true;
    form.skipOpen = true;
    form.fileSystem = 0;
    form.restoreOption = kAskBeforeReplacing;
    form.fileSizeIndex = kDefaultFileSizeIndex;
    form.discSizeIndex = kDefaultDiscSizeIndex;
    return form;
}

} // namespace core
