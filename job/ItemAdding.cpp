/*
 * Answers each item-adding request with an information message under title_ that names the window
 * and says it is not available yet.
 */
#include "job/ItemAdding.h"

#include "core/MessagePrompt.h"

namespace job {

void UnavailableItemAdding::tell(const QString& what) {
    prompt_.ask({what + QStringLiteral(" is not available yet."), title_, core::MessageButtons::Ok,
                 core::MessageIcon::Information});
}

void UnavailableItemAdding::openItemSelector() {
    tell(QStringLiteral("The item selector"));
}

void UnavailableItemAdding::openCreateItemDialog() {
    tell(QStringLiteral("The create-item dialog"));
}

void UnavailableItemAdding::openAddFilesWindow() {
    tell(QStringLiteral("Adding dropped files"));
}

} // namespace job
