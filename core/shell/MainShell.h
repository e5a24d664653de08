#pragma once
// The main window's rules, wired to one set of services: what the program creates once
// and the window and the tray icon call into.

#include "core/shell/CommandController.h"
#include "core/shell/MainWindowLifecycle.h"
#include "core/shell/PageController.h"
#include "core/shell/ShellServices.h"
#include "core/shell/TaskPaneCommands.h"
#include "core/shell/TrayController.h"

namespace core {

struct MainShell {
    explicit MainShell(const ShellServices& services)
        : services(services), pages(services), main(services, pages), tray(services, pages, main),
          commands(services, pages, main, tray), taskPane(services, pages, tray) {
        main.setTrayHost(tray);
    }
    MainShell(const MainShell&) = delete;
    MainShell& operator=(const MainShell&) = delete;

    ShellServices services;
    PageController pages;
    MainWindowLifecycle main;
    TrayController tray;
    CommandController commands;
    TaskPaneCommands taskPane;
};

} // namespace core
