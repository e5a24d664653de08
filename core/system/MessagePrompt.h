#pragma once
// Message boxes behind an interface, so the drivers can run headless: the windows
// implement it with QMessageBox, tests answer from a script.

#include <QString>

namespace core {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// Fixed titles of the messages.
inline const QString kTitleError = QStringLiteral("Error");
inline const QString kTitleConfirm = QStringLiteral("Confirm");
inline const QString kTitleDeviceError = QStringLiteral("Device Error");

struct MessageRequest {
    QString text;
    QString title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int defaultButton = 1; // 1-based position of the button that Enter presses
};

class MessagePrompt {
public:
    virtual ~MessagePrompt() = default;

    // Shows the message modally and returns the button pressed. Closing the box
    // answers Cancel where there is a Cancel button, else the only button.
    virtual MessageAnswer ask(const MessageRequest& request) = 0;
};

} // namespace core
