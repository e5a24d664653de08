#pragma once
// The main window's own modal dialogs: the default options and the about box.

namespace core {

class CoreDialogs {
public:
    virtual ~CoreDialogs() = default;

    virtual void runDefaultOptionsDialog() = 0;
    virtual void runAboutDialog() = 0;
};

} // namespace core
