/*
 * Shows a modal QMessageBox for a MessageRequest, mapping its button set and icon to Qt's, and the
 * clicked button back to a MessageAnswer. buttonsOf keeps each set in a fixed order, which decides
 * both the one-based default button and the escape button.
 */
#include "QtMessagePrompt.h"

#include <QMessageBox>

#include <utility>
#include <vector>

namespace core {

namespace {

using Button = std::pair<QMessageBox::StandardButton, MessageAnswer>;

std::vector<Button> buttonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return {{QMessageBox::Ok, MessageAnswer::Ok}};
    case MessageButtons::OkCancel:
        return {{QMessageBox::Ok, MessageAnswer::Ok}, {QMessageBox::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::YesNo:
        return {{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No}};
    case MessageButtons::YesNoCancel:
        return {{QMessageBox::Yes, MessageAnswer::Yes},
                {QMessageBox::No, MessageAnswer::No},
                {QMessageBox::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::RetryCancel:
        return {{QMessageBox::Retry, MessageAnswer::Retry},
                {QMessageBox::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MessageAnswer::Abort},
                {QMessageBox::Retry, MessageAnswer::Retry},
                {QMessageBox::Ignore, MessageAnswer::Ignore}};
    }
    // A button set not handled above falls back to OK alone.
    return {{QMessageBox::Ok, MessageAnswer::Ok}};
}

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    // Any other icon value shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer QtMessagePrompt::ask(const MessageRequest& request) {
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    owner_);
    const std::vector<Button> buttons = buttonsOf(request.buttons);
    QMessageBox::StandardButtons standard;
    for (const auto& [button, answer] : buttons)
        standard |= button;
    box.setStandardButtons(standard);
    // defaultButton counts from 1, so YesNoCancel with 2 makes No the default. A value of 0
    // becomes an out-of-range index, and it falls back to the first button, as does any number
    // past the count.
    const auto preferred = static_cast<std::size_t>(request.defaultButton - 1);
    box.setDefaultButton(buttons[preferred < buttons.size() ? preferred : 0].first);
    // Closing the box answers Cancel where there is one, else the last choice (No, Ok).
    QMessageBox::StandardButton escape = buttons.back().first;
    for (const auto& [button, answer] : buttons)
        if (answer == MessageAnswer::Cancel)
            escape = button;
    box.setEscapeButton(escape);

    // exec returns the standard button that was clicked. A value that matches none of the box's
    // buttons answers with the last choice, as Escape does where there is no Cancel.
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& [button, answer] : buttons)
        if (button == clicked)
            return answer;
    return buttons.back().second;
}

} // namespace core
