/*
 * Holds the command buttons' fixed captions, their item lists and the rule that enables each item.
 * Each list is a function-local static, built on first use and returned by reference, so a caller
 * may keep the reference for the program's life. The enabling rule reads only the CommandContext
 * passed in, so it gives the same answer for the same snapshot.
 */
#include "shell/CommandMenus.h"

namespace shell {

QString commandButtonCaption(CommandButton button) {
    switch (button) {
    case CommandButton::File:
        return QStringLiteral("&File");
    case CommandButton::Action:
        return QStringLiteral("&Action");
    case CommandButton::Options:
        return QStringLiteral("&Options");
    case CommandButton::Help:
        return QStringLiteral("&Help");
    case CommandButton::Schedule:
        return QStringLiteral("&Next Automatic Backup");
    }
    return QString();
}

const core::MenuItems& commandButtonItems(CommandButton button) {
    static const core::MenuItems file{
        {kFileNewJob, QStringLiteral("&New Backup Job"), QStringLiteral("Ctrl+N")},
        {kFileOpenJob, QStringLiteral("&Open Backup Job"), QStringLiteral("Ctrl+O")},
        {kFileSaveJob, QStringLiteral("&Save Backup Job"), QString()},
        core::menuSeparator(45),
        {kFileMinimizeToTray, QStringLiteral("&Minimize to system tray"), QString()},
        {kFileExit, QStringLiteral("&Exit"), QStringLiteral("Ctrl+X")},
    };
    static const core::MenuItems action{
        {core::kTaskStartPage, QStringLiteral("St&art Page"), QString()},
        core::menuSeparator(32),
        {core::kTaskBackup, QStringLiteral("&Backup to Disc"), QString()},
        {core::kTaskRestore, QStringLiteral("&Restore from Disc"), QString()},
        core::menuSeparator(28),
        {core::kTaskSchedule, QStringLiteral("Backup &Scheduler"), QString()},
        core::menuSeparator(26),
        {core::kTaskErase, QStringLiteral("&Erase Rewritable Disc"), QString()},
    };
    static const core::MenuItems options{
        {kOptionsDevice, QStringLiteral("Device Se&ttings"), QStringLiteral("Ctrl+T")},
        core::menuSeparator(10),
        {kOptionsDefault, QStringLiteral("&Default Options"), QStringLiteral("Ctrl+D")},
    };
    static const core::MenuItems help{
        {kHelpContentsItem, QStringLiteral("Help &Contents"), QString()},
        core::menuSeparator(50),
        {kHelpAbout, QStringLiteral("&About..."), QString()},
    };
    static const core::MenuItems schedule{
        {kScheduleOpen, QStringLiteral("&Backup Scheduler"), QString()},
        core::menuSeparator(10),
        {kScheduleDelete, QStringLiteral("&Delete"), QString()},
        {kScheduleClearAll, QStringLiteral("&Clear All"), QString()},
    };
    switch (button) {
    case CommandButton::File:
        return file;
    case CommandButton::Action:
        return action;
    case CommandButton::Options:
        return options;
    case CommandButton::Help:
        return help;
    case CommandButton::Schedule:
        // Schedule breaks out to the final return, which also gives the schedule list to any value
        // outside the enum.
        break;
    }
    return schedule;
}

core::ItemState commandItemState(CommandButton button, int id, const CommandContext& context) {
    const bool notBusy = context.notBusy();
    switch (button) {
    case CommandButton::File:
        switch (id) {
        case kFileNewJob:
        case kFileOpenJob:
        case kFileExit:
            // Each pair is the item's enabled and visible state; New, Open and Exit stay visible
            // but turn grey while an action runs or a task is in progress.
            return {notBusy, true};
        case kFileSaveJob:
            // Saving also needs the backup page and saveJobEnabled; on the restore page, for
            // example, it is disabled even when nothing is busy.
            return {notBusy && context.page == core::MainPage::Backup && context.saveJobEnabled,
                    true};
        case kFileMinimizeToTray:
            // Without the tray offered, the item is hidden, not merely greyed.
            return {context.trayOffered, context.trayOffered};
        default:
            return {};
        }
    case CommandButton::Action:
        // Identifiers outside kTaskStartPage to kTaskErase get the default state.
        if (id < core::kTaskStartPage || id > core::kTaskErase)
            return {};
        // A task is disabled while its own page is showing: for example, kTaskRestore on the
        // restore page, through pageOfTask.
        return {notBusy && context.page != core::pageOfTask(id), true};
    case CommandButton::Options:
        if (id == kOptionsDevice || id == kOptionsDefault)
            return {notBusy, true};
        return {};
    case CommandButton::Help:
        if (id == kHelpContentsItem || id == kHelpAbout)
            return {!context.actionBusy, true};
        return {};
    case CommandButton::Schedule:
        if (id == kScheduleDelete || id == kScheduleClearAll)
            return {context.scheduleRows >= 2, true};
        return {};
    }
    return {};
}

} // namespace shell
