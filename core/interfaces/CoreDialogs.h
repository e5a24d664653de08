#pragma once
// The main window's own modal dialogs: the default options, the about box and the
// notice before burning. Each returns when its dialog has closed.

namespace core {

class CoreDialogs {
public:
    virtual ~CoreDialogs() = default;

    virtual void runDefaultOptionsDialog() = 0;
    virtual void runAboutDialog() = 0;
    // Only the dialog: whether it is wanted and the flag around it are
    // showNoticeBeforeBurning's.
    virtual void runNoticeDialog() = 0;
};

} // namespace core
