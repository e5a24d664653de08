#include "core/actionlists/ActionGridCommands.h"
#include "core/actionlists/ActionGrids.h"
#include "core/grids/GridPrintExport.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/records/DiscRecords.h"
#include "core/records/RecentBackups.h"
#include "core/records/RecordCommands.h"
#include "core/testing/FakeClock.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingGridPrinter.h"
#include "core/testing/RecordingJobFileOpener.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedExportFilePicker.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/ui/ActionListButton.h"
#include "core/ui/DropDownButton.h"
#include "core/ui/RecordButton.h"
#include "core/verify/VerifyReports.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using core::ActionList;
using core::ActionPage;

// Members are built in declaration order, and reports, printExport and commands take references to
// the members above them. Moving one of those upward would hand it objects not yet built.
struct ListButtons : ::testing::Test {
    core::ScopedDisplayLocale locale;
    core::ProgramContext context;
    core::UiGate gate;
    core::ActionGrids grids;
    core::VerifyReports reports{context, gate, grids.verifyReport(),
                                grids.output(core::ActionPage::Backup)};
    core::FakeClock clock;
    core::RecordingGridPrinter printer;
    core::ScriptedExportFilePicker picker;
    core::ScriptedMessagePrompt prompt;
    core::GridPrintExport printExport{printer, picker, prompt, clock};
    core::ActionGridCommands commands{gate, grids, reports, printExport};
};

TEST_F(ListButtons, AnActionListButtonEnablesItsItemsWhenItOpens) {
    core::ActionListButton button(commands, reports, ActionPage::Backup, ActionList::Events);
    EXPECT_EQ(button.text(), "&Events");
    // Emitting aboutToShow runs the enabling step without opening the menu; with an empty events
    // grid Print stays disabled.
    emit button.list().aboutToShow();
    EXPECT_FALSE(button.isItemEnabled(core::ActionGridCommands::kPrintItem));
    // One line in the Backup page's events grid is enough to enable Print and Export on the next
    // opening.
    grids.events(ActionPage::Backup)
        .append(QTime(1, 2, 3), u"x", core::EventSeverity::Plain, core::EventBackground::None);
    emit button.list().aboutToShow();
    EXPECT_TRUE(button.isItemEnabled(core::ActionGridCommands::kPrintItem));
    EXPECT_TRUE(button.isItemEnabled(core::ActionGridCommands::kExportItem));
    EXPECT_EQ(button.item(core::ActionGridCommands::kPrintItem)->text(), "&Print");

    // Print sends exactly one job to the recording printer, named from the page and the list,
    // "Backup Events - " followed by further text.
    button.item(core::ActionGridCommands::kPrintItem)->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].job.documentName.startsWith(QStringLiteral("Backup Events - ")));
}

TEST_F(ListButtons, TheVerifyReportButtonNamesTheDiscShown) {
    core::ActionListButton button(commands, reports, ActionPage::Backup, ActionList::ErrorList);
    EXPECT_EQ(button.text(), "&Verify Report");
    // The label caption is appended after " - "; on the Restore page the same list is captioned
    // "E&rror Record" instead.
    reports.setCaptionForLabel(QStringLiteral("Backup #2"));
    EXPECT_EQ(button.text(), "&Verify Report - Backup #2");
    core::ActionListButton restore(commands, reports, ActionPage::Restore, ActionList::ErrorList);
    EXPECT_EQ(restore.text(), "E&rror Record");
}

TEST_F(ListButtons, RecordButtonsFollowTheRecords) {
    core::RecentBackups recent{QString()};
    core::DiscRecords discs{QString(), QString()};
    core::RecordingJobFileOpener jobs;
    core::RecordCommands recordCommands(recent, discs, printExport, prompt, jobs);
    core::RecordButton recentButton(recordCommands, core::RecordButton::List::RecentBackups,
                                    nullptr);
    core::RecordButton discButton(recordCommands, core::RecordButton::List::DiscRecords, nullptr);
    EXPECT_EQ(recentButton.text(), "&Recent Backup Record");
    EXPECT_EQ(discButton.text(), "&Disc Record");

    // setMainCommands refreshes both buttons' items without opening a menu. With no disc records
    // Export is off, and one appended record turns it on.
    recordCommands.setMainCommands();
    EXPECT_FALSE(recentButton.isItemEnabled(core::RecordCommands::kRecentClearAll));
    EXPECT_FALSE(discButton.isItemEnabled(core::RecordCommands::kDiscExport));
    discs.appendDiscRecord({"E:", "", "", "Erase", "", "", "", ""});
    recordCommands.setMainCommands();
    EXPECT_TRUE(discButton.isItemEnabled(core::RecordCommands::kDiscExport));

    // With no recent backups, opening the list enables Open Job but not Print, and Open Job hands
    // the opener a single empty path.
    emit recentButton.list().aboutToShow();
    EXPECT_TRUE(recentButton.isItemEnabled(core::RecordCommands::kRecentOpenJob));
    EXPECT_FALSE(recentButton.isItemEnabled(core::RecordCommands::kRecentPrint));
    recentButton.item(core::RecordCommands::kRecentOpenJob)->trigger();
    EXPECT_EQ(jobs.opened, QStringList{QString()});

    // The scripted prompt answers Yes to the clear-all question. After the clear, rows() still
    // reads 1 and Export turns off again.
    prompt.answerNext(core::MessageAnswer::Yes);
    discButton.item(core::RecordCommands::kDiscClearAll)->trigger();
    EXPECT_EQ(discs.rows(), 1);
    EXPECT_FALSE(discButton.isItemEnabled(core::RecordCommands::kDiscExport));
}

// The button is set 50 pixels beyond the pointer so the real mouse is not over it. Any under-mouse
// state can then come only from the attribute set by hand, and choosing an item must clear it as
// well as report id 2.
TEST(DropDownButton, IsNotLeftRaisedByADialogThatAnItemOpened) {
    core::DropDownButton button(QStringLiteral("&Options"));
    button.setAutoRaise(true);
    button.addItem(2, QStringLiteral("&Default Options"));
    button.setGeometry(QCursor::pos().x() + 50, QCursor::pos().y() + 50, 80, 24);
    int chosen = 0;
    QObject::connect(&button, &core::DropDownButton::itemChosen, [&](int id) { chosen = id; });
    button.setAttribute(Qt::WA_UnderMouse); // the mouse was on it when the list opened
    button.item(2)->trigger();              // and has left it while the dialog was up
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(button.underMouse());
}

} // namespace
