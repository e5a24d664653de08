/*
 * Wraps the found indexes in an IndexChoice and runs the chooser modally over the owner; the
 * choice outlives the dialog that reads it.
 */
#include "restore/ui/QtIndexChooserPrompt.h"

#include "restore/ui/IndexChooserDialog.h"

namespace restore::ui {

void QtIndexChooserPrompt::chooseIndex(
    const std::vector<job::FoundIndex>& found,
    const std::function<void(const job::FoundIndex& index)>& readIndex) {
    IndexChoice choice(found, readIndex);
    IndexChooserDialog dialog(choice, iconFolder_, owner_);
    dialog.exec();
}

} // namespace restore::ui
