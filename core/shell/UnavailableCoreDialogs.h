#pragma once
// The default options dialog and the about box until they are built: each says plainly
// that it is not available yet.

#include "core/shell/CoreDialogs.h"

#include <QString>

namespace core {

class MessagePrompt;

class UnavailableCoreDialogs final : public CoreDialogs {
public:
    UnavailableCoreDialogs(MessagePrompt& prompt, const QString& title)
        : prompt_(prompt), title_(title) {}

    void runDefaultOptionsDialog() override;
    void runAboutDialog() override;

private:
    MessagePrompt& prompt_;
    QString title_;
};

} // namespace core
