/*
 * Builds the tray menu once from trayMenuItems, keeps each item's QAction in a map keyed by
 * TrayItem, and passes clicks and chosen items to the TrayController given to bind. Each time the
 * menu is about to show, the controller is asked for every stored action's enabled and visible
 * state. Until bind is called, clicks are dropped and the menu keeps the state it was built with.
 * The QSystemTrayIcon is made on the first showIcon and uses the same menu as its context menu.
 */
#include "shell/ui/TrayHost.h"

#include "shell/TrayController.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace shell::ui {

TrayHost::TrayHost(const QIcon& icon, QObject* parent)
    : QObject(parent), icon_(icon), menu_(new QMenu) {
    buildMenu();
    connect(menu_, &QMenu::aboutToShow, this, &TrayHost::menuOpening);
}

TrayHost::~TrayHost() {
    // The icon goes before the menu, since it holds menu_ as its context menu.
    delete trayIcon_;
    delete menu_;
}

void TrayHost::bind(TrayController& tray) {
    tray_ = &tray;
}

void TrayHost::buildMenu() {
    // target is where plain items go: the top menu, or the Settings submenu from that item up to
    // the next separator. For A, Settings, B, C, separator, D, items B and C land in Settings and
    // D in the top menu.
    QMenu* target = menu_;
    for (const core::MenuItem& item : trayMenuItems()) {
        if (item.isSeparator()) {
            menu_->addSeparator();
            target = menu_;
            continue;
        }
        const auto which = static_cast<TrayItem>(item.id);
        QAction* action = nullptr;
        if (which == TrayItem::Settings) {
            QMenu* settings = menu_->addMenu(item.caption);
            // The submenu's own action gets no triggered handler; it is stored only so its state
            // can be set as the menu opens.
            action = settings->menuAction();
            target = settings; // its items follow it up to the next separator
        } else {
            action = target->addAction(item.caption);
            connect(action, &QAction::triggered, this, [this, which] {
                if (tray_)
                    tray_->menuItemChosen(which);
            });
        }
        // A repeated id replaces the earlier entry in the map, so only the last action of that id
        // gets its state set.
        actions_[which] = action;
    }
}

void TrayHost::menuOpening() {
    if (!tray_)
        return;
    for (const auto& [item, action] : actions_) {
        const core::ItemState state = tray_->menuItemState(item);
        action->setEnabled(state.enabled);
        action->setVisible(state.visible);
    }
}

QAction* TrayHost::action(TrayItem item) const {
    const auto found = actions_.find(item);
    // nullptr for an item the menu was not built with.
    return found == actions_.end() ? nullptr : found->second;
}

bool TrayHost::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayHost::showIcon(const QString& tip) {
    // Made once; later calls only set the tip and show the icon again.
    if (!trayIcon_) {
        trayIcon_ = new QSystemTrayIcon(icon_);
        trayIcon_->setContextMenu(menu_);
        connect(trayIcon_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // Only a plain click reaches the controller; other activation reasons are
                    // ignored here.
                    if (reason == QSystemTrayIcon::Trigger && tray_)
                        tray_->iconClicked();
                });
    }
    trayIcon_->setToolTip(tip);
    trayIcon_->show();
}

void TrayHost::setTip(const QString& tip) {
    // Before the icon exists the tip is dropped; showIcon sets its own.
    if (trayIcon_)
        trayIcon_->setToolTip(tip);
}

void TrayHost::hideIcon() {
    if (trayIcon_)
        trayIcon_->hide();
}

} // namespace shell::ui
