/*
 * Builds the error messages about the differential backup marks store from its state:
 * archiveStateNotice reads how the store opened, archiveStateDamageNotice reads damage met after
 * that, and the tell functions pass a message to the prompt only when there is one. Both kinds of
 * message share the error title and the exclamation icon.
 */
#include "core/records/ArchiveStateNotice.h"

#include "core/files/ArchiveState.h"

#include <QDir>

namespace core {

std::optional<MessageRequest> archiveStateNotice(const ArchiveState& store) {
    MessageRequest message;
    message.title = kTitleError;
    message.icon = MessageIcon::Exclamation;
    // Opened returns before any text is set; SetAside names the problem and the renamed copy,
    // Unavailable names the store's own file and the problem.
    switch (store.opening()) {
    case ArchiveStateOpening::Opened:
        return std::nullopt;
    case ArchiveStateOpening::SetAside:
        message.text = QStringLiteral("The differential backup marks file cannot be read (%1). It "
                                      "was renamed to \"%2\" and the marks start empty: the next "
                                      "differential backup takes every file.")
                           .arg(store.problem(), QDir::toNativeSeparators(store.setAsidePath()));
        break;
    case ArchiveStateOpening::Unavailable:
        // Here the file goes into %1 and the problem into %2, the reverse of the set-aside text;
        // arg with two arguments fills the markers in argument order.
        message.text = QStringLiteral("The differential backup marks file \"%1\" cannot be opened "
                                      "(%2). Until the program starts again, every differential "
                                      "backup takes every file and no marks are cleared.")
                           .arg(QDir::toNativeSeparators(store.file()), store.problem());
        break;
    }
    return message;
}

void tellArchiveStateNotice(const ArchiveState& store, MessagePrompt& prompt) {
    if (const std::optional<MessageRequest> message = archiveStateNotice(store))
        prompt.ask(*message);
}

std::optional<MessageRequest> archiveStateDamageNotice(const ArchiveState& store) {
    if (!store.damagedSinceOpened())
        return std::nullopt;
    MessageRequest message;
    message.title = kTitleError;
    message.icon = MessageIcon::Exclamation;
    // With no set-aside path the message names the store's own file; with one, it names the
    // renamed copy.
    if (store.setAsidePath().isEmpty())
        message.text = QStringLiteral("The differential backup marks file \"%1\" cannot be read "
                                      "(%2). Until the program starts again, every differential "
                                      "backup takes every file and no marks are cleared.")
                           .arg(QDir::toNativeSeparators(store.file()), store.problem());
    else
        message.text =
            QStringLiteral("The differential backup marks file cannot be read (%1). It was renamed "
                           "to \"%2\" and the marks start empty when the program starts again; "
                           "until then every differential backup takes every file and no marks "
                           "are cleared.")
                .arg(store.problem(), QDir::toNativeSeparators(store.setAsidePath()));
    return message;
}

void tellArchiveStateDamage(ArchiveState& store, MessagePrompt& prompt) {
    const std::optional<MessageRequest> message = archiveStateDamageNotice(store);
    // Because of &&, takeUnsaidDamage runs only when there is damage to tell, and its answer then
    // decides whether this call is the one that shows it.
    if (message && store.takeUnsaidDamage())
        prompt.ask(*message);
}

} // namespace core
