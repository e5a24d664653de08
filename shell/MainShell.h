#pragma once
// The main window's rules, wired to one set of services: what the program creates once
// and the window and the tray icon call into.

#include "shell/CommandController.h"
#include "shell/MainWindowLifecycle.h"
#include "shell/PageController.h"
#include "shell/ShellServices.h"
#include "shell/TaskPaneCommands.h"
#include "shell/TrayController.h"

namespace shell {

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

} // namespace shell
