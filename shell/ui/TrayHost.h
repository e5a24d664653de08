#pragma once
// The tray host without a window: it owns the tray icon and its menu and hands clicks and
// chosen items to the tray rules. The menu's items are set as the menu opens; on desktops
// whose panel shows the menu by itself, a quiet menu shows every item disabled.

#include "core/interfaces/TrayIcon.h"
#include "shell/TrayMenu.h"

#include <QIcon>
#include <QObject>

#include <map>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace shell {
class TrayController;
} // namespace shell

namespace shell::ui {

class TrayHost final : public QObject, public core::TrayIcon {
    Q_OBJECT

public:
    explicit TrayHost(const QIcon& icon, QObject* parent = nullptr);
    ~TrayHost() override;

    void bind(TrayController& tray);

    bool isAvailable() const override;
    void showIcon(const QString& tip) override;
    void setTip(const QString& tip) override;
    void hideIcon() override;

    // For tests: the menu and the action of an item.
    QMenu* menu() const { return menu_; }
    QAction* action(TrayItem item) const;

private:
    void buildMenu();
    void menuOpening();

    QIcon icon_;
    QSystemTrayIcon* trayIcon_ = nullptr; // made when the icon is first shown
    QMenu* menu_;
    std::map<TrayItem, QAction*> actions_;
    TrayController* tray_ = nullptr;
};

} // namespace shell::ui
