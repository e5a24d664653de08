/*
 * Holds the restore target folder's text and its free-space tooltip, and emits changed after each
 * update of either. Browsing and typed edits both end by refreshing the tooltip. A folder chosen
 * in the dialog, or a valid typed one, is also written to the settings file under the Target key;
 * setText alone only changes the cell. A typed edit is bracketed: beginRestoreTargetEdit keeps the
 * old text, and acceptRestoreTarget puts it back when it refuses the folder.
 */
#include "restore/RestoreTargetCell.h"

#include "core/files/DriveInfo.h"
#include "core/files/FileHelpers.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/settings/IniValues.h"
#include "core/settings/SettingKey.h"
#include "core/system/FolderPicker.h"
#include "core/system/MessagePrompt.h"

namespace restore {

RestoreTargetCell::RestoreTargetCell(const core::ProgramContext& context, const core::UiGate& gate,
                                     core::MessagePrompt& prompt, core::FolderPicker& folders,
                                     QObject* parent)
    : QObject(parent), context_(context), gate_(gate), prompt_(prompt), folders_(folders) {}

void RestoreTargetCell::setText(const QString& folder) {
    text_ = folder;
    emit changed();
}

void RestoreTargetCell::setTextAndSave(const QString& folder) {
    setText(folder);
    core::writeIniValue(core::kKeyTarget.section.toString(), core::kKeyTarget.key.toString(),
                        folder, context_.settingsFile());
}

void RestoreTargetCell::browseRestoreFolder() {
    // While gate_.actionBusy is set the click does nothing at all, not even a tooltip refresh.
    if (gate_.actionBusy)
        return;
    chooseRestoreFolder();
    // The tooltip is refreshed even when the dialog was cancelled.
    showRestoreTargetFreeSpace();
}

void RestoreTargetCell::chooseRestoreFolder() {
    const QString path = folders_.browseForFolder(kChooseTargetTitle);
    if (!path.isEmpty())
        setTextAndSave(path);
}

void RestoreTargetCell::showRestoreTargetFreeSpace() {
    toolTip_ = text_.isEmpty() ? QString() : core::freeSpaceInDriveText(text_);
    emit changed();
}

bool RestoreTargetCell::beginRestoreTargetEdit() {
    if (gate_.actionBusy)
        return false;
    oldText_ = text_;
    return true;
}

bool RestoreTargetCell::acceptRestoreTarget(const QString& typed) {
    QString folder = typed.trimmed();
    bool reopen = false;
    if (folder.isEmpty()) {
        // A text of blanks is stored untrimmed and unsaved: "  " stays "  ".
        setText(typed);
    } else {
        // The size check keeps the root: "/data//" becomes "/data", while "/" stays "/".
        while (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        // Only an absolute path to a folder: a file named as the target would fail every
        // copy into it, and a relative path would depend on the working folder.
        if (core::isAbsoluteExistingDirectory(folder)) {
            setTextAndSave(folder);
        } else {
            prompt_.ask({kInvalidTargetMessage, core::kTitleError, core::MessageButtons::Ok,
                         core::MessageIcon::Critical});
            // oldText_ comes from beginRestoreTargetEdit, so that call must come first; the
            // refused text never stays in the cell.
            setText(oldText_);
            reopen = true;
        }
    }
    showRestoreTargetFreeSpace();
    return reopen;
}

} // namespace restore
