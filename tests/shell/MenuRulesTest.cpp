// The enabling tables of the command lists and of the tray menu.

#include "shell/CommandMenus.h"
#include "shell/TrayMenu.h"

#include <gtest/gtest.h>

#include <set>

namespace shell {
namespace {

// The two gate flags each case sets on the command context.
struct Flags {
    bool actionBusy;
    bool taskInProgress;
};

// The identifiers of a list's enabled items.
std::set<int> enabledItems(CommandButton button, const CommandContext& context) {
    std::set<int> enabled;
    // Separators are skipped before their state is asked for, so they never appear in the enabled
    // set.
    for (const core::MenuItem& item : commandButtonItems(button))
        if (!item.isSeparator() && commandItemState(button, item.id, context).enabled)
            enabled.insert(item.id);
    return enabled;
}

// Every case is on the backup page with the tray option off. actionBusy on its own, or both flags
// together, disables all four lists. taskInProgress on its own leaves Help's two items enabled.
TEST(CommandMenus, TheFlagsDisableTheTopStripAsTheRulesSay) {
    struct Case {
        Flags flags;
        std::set<int> file, action, options, help;
    };
    // On the backup page, with the tray option off.
    const Case cases[] = {
        {{false, false}, {1, 2, 3, 100}, {1, 3, 4, 5}, {1, 2}, {1, 2}},
        {{true, true}, {}, {}, {}, {}},
        {{false, true}, {}, {}, {}, {1, 2}}, // only Help while a dialog or a start runs
        {{true, false}, {}, {}, {}, {}},
    };
    // A fresh context per case keeps each case's flags from carrying over into the next.
    for (const Case& c : cases) {
        CommandContext context;
        context.actionBusy = c.flags.actionBusy;
        context.taskInProgress = c.flags.taskInProgress;
        context.page = core::MainPage::Backup;
        SCOPED_TRACE(testing::Message() << c.flags.actionBusy << c.flags.taskInProgress);
        EXPECT_EQ(enabledItems(CommandButton::File, context), c.file);
        EXPECT_EQ(enabledItems(CommandButton::Action, context), c.action);
        EXPECT_EQ(enabledItems(CommandButton::Options, context), c.options);
        EXPECT_EQ(enabledItems(CommandButton::Help, context), c.help);
    }
}

// On each page the Action item for that page drops out of the enabled set: Start drops 1, Backup
// 2, Restore 3, Erase 5 and Schedule 4. Save is enabled only on the Backup page.
TEST(CommandMenus, TheActionItemOfTheShownPageAndSaveOffTheBackupPageAreDisabled) {
    struct Case {
        core::MainPage page;
        std::set<int> action;
        bool save;
    };
    const Case cases[] = {
        {core::MainPage::Start, {2, 3, 4, 5}, false},
        {core::MainPage::Backup, {1, 3, 4, 5}, true},
        {core::MainPage::Restore, {1, 2, 4, 5}, false},
        {core::MainPage::Erase, {1, 2, 3, 4}, false},
        {core::MainPage::Schedule, {1, 2, 3, 5}, false},
    };
    for (const Case& c : cases) {
        CommandContext context;
        context.page = c.page;
        SCOPED_TRACE(static_cast<int>(c.page));
        EXPECT_EQ(enabledItems(CommandButton::Action, context), c.action);
        EXPECT_EQ(commandItemState(CommandButton::File, kFileSaveJob, context).enabled, c.save);
    }
}

// On the backup page, Save follows saveJobEnabled alone.
TEST(CommandMenus, SaveIsDisabledWheneverThePagesSaveJobButtonIs) {
    CommandContext context;
    context.page = core::MainPage::Backup;
    context.saveJobEnabled = false; // an empty job
    EXPECT_FALSE(commandItemState(CommandButton::File, kFileSaveJob, context).enabled);
    context.saveJobEnabled = true;
    EXPECT_TRUE(commandItemState(CommandButton::File, kFileSaveJob, context).enabled);
}

// Without the tray offered the item is both hidden and disabled. Once the tray is offered it is
// visible and enabled even with actionBusy set.
TEST(CommandMenus, MinimizeToTrayIsOfferedOnlyWithTheTrayIcon) {
    CommandContext context;
    EXPECT_EQ(commandItemState(CommandButton::File, kFileMinimizeToTray, context),
              (core::ItemState{false, false}));
    context.trayOffered = true;
    context.actionBusy = true; // not tested for this item
    EXPECT_EQ(commandItemState(CommandButton::File, kFileMinimizeToTray, context),
              (core::ItemState{true, true}));
}

// With no schedule rows only id 1 is enabled, and with two rows ids 1 to 3 are. The loop then
// requires every separator in the File list to carry id 45.
TEST(CommandMenus, ScheduleItemsNeedARecordAndSeparatorsStayInert) {
    CommandContext context;
    EXPECT_EQ(enabledItems(CommandButton::Schedule, context), (std::set<int>{1}));
    context.scheduleRows = 2;
    EXPECT_EQ(enabledItems(CommandButton::Schedule, context), (std::set<int>{1, 2, 3}));
    for (const core::MenuItem& item : commandButtonItems(CommandButton::File)) {
        if (item.isSeparator()) {
            EXPECT_EQ(item.id, 45);
        }
    }
}

// The File list has six entries, from New Backup Job (Ctrl+N) to Exit (Ctrl+X). The Options list's
// first item and its button caption keep their access-key ampersands.
TEST(CommandMenus, CaptionsAndShortcutsAreTheProgramsOwn) {
    const core::MenuItems& file = commandButtonItems(CommandButton::File);
    ASSERT_EQ(file.size(), 6u);
    EXPECT_EQ(file[0].caption, QStringLiteral("&New Backup Job"));
    EXPECT_EQ(file[0].shortcut, QStringLiteral("Ctrl+N"));
    EXPECT_EQ(file[5].caption, QStringLiteral("&Exit"));
    EXPECT_EQ(file[5].shortcut, QStringLiteral("Ctrl+X"));
    EXPECT_EQ(commandButtonItems(CommandButton::Options)[0].caption,
              QStringLiteral("Device Se&ttings"));
    EXPECT_EQ(commandButtonCaption(CommandButton::Options), QStringLiteral("&Options"));
}

// Builds a tray context in which the task flag defaults to false and the tray option to true, so
// most cases give only the window's visibility and the page.
TrayMenuContext trayContext(bool hidden, core::MainPage page, bool task = false, bool tray = true) {
    TrayMenuContext context;
    context.mainWindowHidden = hidden;
    context.page = page;
    context.taskInProgress = task;
    context.systemTray = tray;
    return context;
}

// A hidden window enables Open and a shown one enables Hide. The Backup item is disabled only when
// the backup page is shown in a visible window. With a task in progress, Device and Default stay
// enabled as well.
TEST(TrayMenu, ItemsFollowTheWindowThePageAndTheFlags) {
    struct Case {
        TrayMenuContext context;
        std::set<TrayItem> enabled;
    };
    using I = TrayItem;
    const Case cases[] = {
        // Hidden on the backup page: "&Backup to Disc" stays enabled.
        {trayContext(true, core::MainPage::Backup),
         {I::Open, I::Backup, I::Restore, I::Schedule, I::Settings, I::Device, I::Default,
          I::Exit}},
        // Shown on the backup page: it is disabled.
        {trayContext(false, core::MainPage::Backup),
         {I::Hide, I::Restore, I::Schedule, I::Settings, I::Device, I::Default, I::Exit}},
        // An action runs: only open or minimise.
        {trayContext(false, core::MainPage::Backup, true), {I::Hide, I::Device, I::Default}},
        {trayContext(true, core::MainPage::Start, true), {I::Open, I::Device, I::Default}},
    };
    // Separator entries are skipped, so only real items are turned into TrayItem values.
    for (const Case& c : cases) {
        std::set<TrayItem> enabled;
        for (const core::MenuItem& item : trayMenuItems())
            if (!item.isSeparator() &&
                trayItemState(static_cast<TrayItem>(item.id), c.context).enabled)
                enabled.insert(static_cast<TrayItem>(item.id));
        EXPECT_EQ(enabled, c.enabled);
    }
}

// With quiet set, no item is enabled even for a hidden window. Hide is visible only while the tray
// option is on, and the tip is the program caption.
TEST(TrayMenu, QuietMenuOffersNothingAndHideNeedsTheTrayOption) {
    TrayMenuContext context = trayContext(true, core::MainPage::Start);
    context.quiet = true;
    for (const core::MenuItem& item : trayMenuItems()) {
        if (!item.isSeparator()) {
            EXPECT_FALSE(trayItemState(static_cast<TrayItem>(item.id), context).enabled);
        }
    }
    EXPECT_FALSE(
        trayItemState(TrayItem::Hide, trayContext(false, core::MainPage::Start, false, false))
            .visible);
    EXPECT_TRUE(trayItemState(TrayItem::Hide, trayContext(false, core::MainPage::Start)).visible);
    EXPECT_EQ(trayTip(), QStringLiteral("Hoardwell to DVD 2.0"));
}

} // namespace
} // namespace shell
