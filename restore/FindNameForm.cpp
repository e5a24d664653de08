/*
 * Connects the find dialog to the restore page: the opening text comes from the page's find state,
 * and a search with no match shows an error message.
 */
#include "restore/FindNameForm.h"

#include "core/system/MessagePrompt.h"
#include "restore/RestorePageModel.h"

namespace restore {

QString FindNameForm::startText() const {
    return page_.findState().findString;
}

bool FindNameForm::find(const QString& text, bool caseSensitive) {
    // The page takes the case choice as 1 or 0.
    if (page_.findText(text.trimmed(), caseSensitive ? 1 : 0))
        return true;
    prompt_.ask({QStringLiteral("No matching item found in backup index."),
                 QStringLiteral("Find Name"), core::MessageButtons::Ok,
                 core::MessageIcon::Critical});
    return false;
}

} // namespace restore
