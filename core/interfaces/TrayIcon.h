#pragma once
// The icon in the desktop's tray (status notifier area), as the tray host uses it.

#include <QString>

namespace core {

class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    // Whether the desktop has a tray at all; without one no icon can be shown.
    virtual bool isAvailable() const = 0;
    virtual void showIcon(const QString& tip) = 0;
    virtual void setTip(const QString& tip) = 0;
    virtual void hideIcon() = 0;
};

} // namespace core
