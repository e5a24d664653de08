// The load-disc dialog's widgets over its controller, offscreen: what they show for a burn
// and an erase, the buttons and lists that pass the user's clicks on, and the close box,
// which is refused while the drives are checked.

#include "../FakeDrivesRig.h"

#include "core/program/ActionRun.h"
#include "drives/EngineCodes.h"
#include "drives/ui/LoadDiscDialog.h"
#include "drives/ui/QtLoadDiscDialogRunner.h"
#include "tests/support/DialogKeys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace drivestest {
namespace {

using drives::LoadDiscController;
using drives::LoadDiscRequest;
using drives::LoadKind;
using drives::ui::LoadDiscDialog;
namespace media = drives::media;

class LoadDiscDialogTest : public ::testing::Test, protected FakeDrivesRig {
protected:
    LoadDiscDialogTest() {
        recorder('E', media::kDvdPlusR);
        recorder('F', media::kDvdPlusR);
    }

    // The dialog of the request, shown and through its first activation.
    std::unique_ptr<LoadDiscDialog> show(const LoadDiscRequest& request) {
        controller = std::make_unique<LoadDiscController>(loadDiscServices(), request);
        controller->loadWindow();
        auto dialog = std::make_unique<LoadDiscDialog>(*controller, QString());
        dialog->show();
        for (int i = 0; i < 100 && controller->listedDrives() == 0; ++i)
            QTest::qWait(5);
        return dialog;
    }

    std::unique_ptr<LoadDiscController> controller;
    // The action the prompt asks for: its answer alone tells it of a Stop.
    core::ActionRun run{eventLog};
    core::RunningAction running{run};
};

TEST_F(LoadDiscDialogTest, ABurnPromptShowsTheRangeTheDrivesAndTheirButtons) {
    configure(1, {u'F', u'E'});
    LoadDiscRequest request;
    request.kind = LoadKind::Burn;
    request.discCount = 3;
    request.discTypeName = QStringLiteral("CD 700MB");
    request.discNote = QStringLiteral("Last disc only need 12 KB, may use a CD disc instead.");
    const auto dialog = show(request);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load Disc"));
    EXPECT_EQ(dialog->promptLabel()->text(), controller->form().prompt);
    EXPECT_TRUE(dialog->rangePanel()->isVisible());
    EXPECT_EQ(dialog->fromCaption()->text(), QStringLiteral("Burn from backup disc #"));
    EXPECT_EQ(dialog->fromList()->count(), 3);
    EXPECT_EQ(dialog->fromList()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(dialog->toList()->currentText(), QStringLiteral("2"));
    EXPECT_FALSE(dialog->skipBlankBox()->isVisible());
    EXPECT_TRUE(dialog->discNoteLabel()->isVisible());
    EXPECT_EQ(dialog->discNoteLabel()->text(), request.discNote);
    EXPECT_EQ(dialog->stopButton()->text(), QStringLiteral("&Stop"));
    EXPECT_TRUE(dialog->ejectAllButton()->isVisible());
    EXPECT_EQ(dialog->driveGrid()->horizontalHeaderItem(3)->text(), QStringLiteral("Close\nTray"));
    EXPECT_EQ(dialog->driveGrid()->item(0, 0)->text(), QStringLiteral("F:"));
    EXPECT_EQ(dialog->driveGrid()->item(1, 0)->text(), QStringLiteral("E:"));
    EXPECT_TRUE(dialog->ejectButton(1)->isVisible());
    EXPECT_FALSE(dialog->ejectButton(2)->isVisible());
    EXPECT_FALSE(dialog->closeButton(4)->isVisible());
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_FALSE(dialog->statusLabel()->isVisible());

    // The lists and the row buttons pass the clicks on.
    emit dialog->fromList()->activated(2);
    EXPECT_EQ(controller->form().fromDisc, 3);
    emit dialog->toList()->activated(0);
    EXPECT_EQ(controller->form().toDisc, 1);
    dialog->ejectButton(0)->click();
    EXPECT_TRUE(engine.drives['F'].trayOpen);
    dialog->closeButton(0)->click();
    EXPECT_FALSE(engine.drives['F'].trayOpen);

    // OK swaps the range and closes the dialog accepted.
    dialog->okButton()->click();
    EXPECT_TRUE(controller->accepted());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(controller->answer().firstDisc, 1);
    EXPECT_EQ(controller->form().toDisc, 3);
}

TEST_F(LoadDiscDialogTest, AnErasePromptShowsSkipBlankAndNoRange) {
    configure(0, {u'E'});
    const auto dialog = show(LoadDiscRequest{});
    EXPECT_FALSE(dialog->rangePanel()->isVisible());
    EXPECT_TRUE(dialog->skipBlankBox()->isVisible());
    EXPECT_FALSE(dialog->ejectAllButton()->isVisible());
    EXPECT_FALSE(dialog->discNoteLabel()->isVisible());
    dialog->skipBlankBox()->click();
    EXPECT_TRUE(controller->form().skipBlank);
    dialog->stopButton()->click();
    EXPECT_TRUE(controller->closed());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(controller->answer().cancelled);
}

TEST_F(LoadDiscDialogTest, TheCloseBoxIsRefusedWhileTheDrivesAreChecked) {
    configure(0, {u'E'});
    const auto dialog = show(LoadDiscRequest{});
    bool stayedOpen = false;
    pump.onPass = [&](int) {
        if (controller->form().status != QStringLiteral("Detecting disc...") || stayedOpen)
            return;
        dialog->close();
        stayedOpen = dialog->isVisible();
        // The commands are disabled while the drives are checked; Stop is not.
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        EXPECT_TRUE(dialog->stopButton()->isEnabled());
    };
    dialog->okButton()->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(dialog->isVisible()) << "the check ends as a cancel";
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(controller->answer().cancelled);
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(LoadDiscDialogTest, TheProgramsRunnerShowsTheDialogModallyUntilItCloses) {
    configure(0, {u'E'});
    QWidget window;
    drives::ui::QtLoadDiscDialogRunner runner(window, QString());
    drives::LoadDiscPrompt discPrompt(loadDiscServices(), state.gate, runner);
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<LoadDiscDialog*>(QApplication::activeModalWidget());
        if (shown && shown->okButton()->isEnabled() && shown->driveGrid()->isEnabled())
            shown->okButton()->click();
    });
    user.start();
    EXPECT_FALSE(discPrompt.promptLoadDisc(LoadDiscRequest{}).cancelled);
    EXPECT_FALSE(state.gate.modalDialogOpen);
    EXPECT_EQ(events(), QStringList{QStringLiteral("Ask for loading disc...")});
}

// Enter presses OK in every kind of prompt, wherever the focus is but on a button the user
// moved to: never a row's Eject, nor Stop.
TEST_F(LoadDiscDialogTest, EnterPressesOkInEveryPrompt) {
    configure(1, {u'E', u'F'});
    std::vector<std::pair<const char*, LoadDiscRequest>> requests(4);
    requests[0] = {"burn", {}};
    requests[0].second.kind = LoadKind::Burn;
    requests[0].second.discCount = 3;
    requests[1] = {"erase", {}};
    requests[1].second.kind = LoadKind::Erase;
    requests[2] = {"restore", {}};
    requests[2].second.kind = LoadKind::Restore;
    requests[2].second.restoreDiscs = {1, 2};
    requests[3] = {"read index", {}};
    requests[3].second.kind = LoadKind::ReadIndex;
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        testsupport::DialogKeys keys([&, request = request]() -> std::unique_ptr<QDialog> {
            // The user has loaded the discs: every OK finds them ready.
            return show(request);
        });
        const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(stops.front().control, QStringLiteral("QPushButton \"&OK\""));
        testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("&OK"));
        // Escape is the close box: it stops the action.
        EXPECT_FALSE(keys.openAfterEscape());
        EXPECT_TRUE(controller->answer().cancelled);
    }
}

// While the drives are checked the buttons but Stop are disabled and the focus leaves them;
// once the check has found no disc it is back on OK, so that Enter after loading one checks
// again rather than stopping the action.
TEST_F(LoadDiscDialogTest, AfterAFailedCheckEnterPressesOkAgain) {
    configure(0, {u'E'});
    engine.drives['E'].media = 0; // no disc
    const auto dialog = show(LoadDiscRequest{});
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.requests().empty(); }));
    EXPECT_EQ(prompt.requests().front().title, QStringLiteral("Disc not Found"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->okButton()->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->okButton());

    engine.drives['E'].media = media::kDvdPlusR;
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_TRUE(controller->accepted());
    EXPECT_FALSE(run.stopRequested());
}

} // namespace
} // namespace drivestest
