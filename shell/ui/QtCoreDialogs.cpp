/*
 * Each run builds its dialog on the stack, parented to the main window, and runs it modally with
 * exec. The dialog is destroyed when the method returns.
 */
#include "shell/ui/QtCoreDialogs.h"

#include "core/program/ProgramContext.h"
#include "core/ui/AboutDialog.h"
#include "core/ui/DefaultOptionsDialog.h"
#include "core/ui/NoticeDialog.h"
#include "shell/ui/StartPage.h"

namespace shell::ui {

void QtCoreDialogs::runDefaultOptionsDialog() {
    // Until attach has given a store, the default options dialog is not opened at all.
    if (!store_)
        return;
    core::DefaultOptionsDialog dialog(context_, *store_, launcher_, &busy_, iconFolder_, &window_);
    dialog.exec();
}

void QtCoreDialogs::runAboutDialog() {
    core::AboutDialog dialog(context_.program(), context_.settingsFile(),
                             StartPage::logoPicture(iconFolder_), launcher_, &busy_, &window_);
    dialog.exec();
}

void QtCoreDialogs::runNoticeDialog() {
    core::NoticeDialog dialog(context_, StartPage::logoPicture(iconFolder_), &window_);
    dialog.exec();
}

} // namespace shell::ui
