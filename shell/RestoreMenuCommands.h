#pragma once
// The restore tree's context menu as both programs run it: the items the page disables as
// the menu pops up, and what a chosen item does. The page's own items press its buttons;
// the file-manager, device and default-options items are the program's commands. A program
// without a default-options dialog (the restore kit) offers that item disabled.

#include "core/interfaces/ContextMenus.h"

#include <functional>

namespace core {
class Launcher;
class MessagePrompt;
class RestorePage;
} // namespace core

namespace shell {

struct RestoreMenuServices {
    core::RestorePage& page;
    core::Launcher& launcher;
    core::MessagePrompt& prompt;
    std::function<void()> openDeviceSettingsDialog;
    std::function<void()> openDefaultOptions; // empty: the program has no default-options dialog
};

class RestoreMenuCommands {
public:
    explicit RestoreMenuCommands(RestoreMenuServices services) : s_(std::move(services)) {}

    core::DisabledRestoreItems opening() const;
    // A chosen item; no flag test of its own.
    void chosen(core::RestoreMenuItem item);

private:
    RestoreMenuServices s_;
};

} // namespace shell
