// The split-or-skip dialog: each button's answer, closing counts as "S&plit It", the texts.

#include "job/ui/SplitPromptDialog.h"
#include "job/ui/DialogSplitPrompt.h"

#include "core/program/UiGate.h"
#include "tests/support/DialogKeys.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Text, path, 3,000,000,000 bytes and a modified stamp. The formatters in askAndThen turn the size
// and stamp into predictable label texts.
job::SplitQuestion question() {
    return {"The file '/data/big.iso' is larger than 2GB, it need to be split for burning to "
            "disc.",
            "/data/big.iso", 3'000'000'000, 20091201103000};
}

// Asks through the modal dialog and acts on it once it is up.
job::SplitAnswer askAndThen(const std::function<void(job::ui::SplitPromptDialog&)>& act,
                            core::UiGate* given = nullptr) {
    // A gate of its own when the caller gives none; passing one lets a test read modalDialogOpen.
    core::UiGate own;
    core::UiGate& gate = given ? *given : own;
    // The size formatter gives the number followed by " bytes", and the date formatter gives the
    // stamp's digits, so the labels can be compared exactly.
    job::ui::DialogSplitPrompt prompt(
        gate, nullptr,
        {[](std::int64_t bytes) { return QString::number(bytes) + " bytes"; },
         [](std::uint64_t stamp) {
             return QString::number(stamp);
         }});
    // The zero-delay timer fires once ask's modal loop is running and the dialog is the active
    // modal widget. Ask returns only after act has answered or closed it.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<job::ui::SplitPromptDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return prompt.ask(question());
}

// Enter splits as the dialog opens; an answer the user moved to with Tab is the one Enter
// gives.
TEST(SplitPromptDialog, EnterGivesTheFocusedAnswerSplitAtFirst) {
    testsupport::DialogKeys keys([] {
        auto dialog = std::make_unique<job::ui::SplitPromptDialog>(
            question(), QStringLiteral("3 GB"), QStringLiteral("today"), QPixmap());
        dialog->show();
        return dialog;
    });
    const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
    // Four focus stops, one for each answer button, with Split It first.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops.front().control, QStringLiteral("QPushButton \"S&plit It\""));
    testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("S&plit It"));
    // Enter at the second stop, reached by Tab, presses Skip It instead of the default.
    EXPECT_EQ(stops[1].pressed, QStringList{QStringLiteral("S&kip It")});
}

TEST(SplitPromptDialog, EachButtonGivesItsAnswer) {
    for (const job::SplitAnswer answer : {job::SplitAnswer::SplitIt, job::SplitAnswer::SkipIt,
                                          job::SplitAnswer::Stop, job::SplitAnswer::SplitAll}) {
        // Clicking the button for each of the four answers must return that same answer.
        EXPECT_EQ(
            askAndThen([answer](job::ui::SplitPromptDialog& d) { d.button(answer)->click(); }),
            answer);
    }
}

// The prompt holds modalDialogOpen only while it is up.
TEST(SplitPromptDialog, HoldsTheModalFlagWhileUp) {
    core::UiGate gate;
    bool modalWhileUp = false;
    const job::SplitAnswer answer = askAndThen(
        [&](job::ui::SplitPromptDialog& d) {
            // Read inside act, while the dialog is still up.
            modalWhileUp = gate.modalDialogOpen;
            d.button(job::SplitAnswer::Stop)->click();
        },
        &gate);
    EXPECT_EQ(answer, job::SplitAnswer::Stop);
    EXPECT_TRUE(modalWhileUp);
    EXPECT_FALSE(gate.modalDialogOpen);
}

TEST(SplitPromptDialog, ClosingTheWindowSplitsTheFile) {
    // Closing and rejecting both count as Split It.
    EXPECT_EQ(askAndThen([](job::ui::SplitPromptDialog& d) { d.close(); }),
              job::SplitAnswer::SplitIt);
    EXPECT_EQ(askAndThen([](job::ui::SplitPromptDialog& d) { d.reject(); }),
              job::SplitAnswer::SplitIt);
}

TEST(SplitPromptDialog, ShowsTheQuestionSizeAndDate) {
    askAndThen([](job::ui::SplitPromptDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Split or Skip?");
        // The labels are found by their object names, and the size and date texts come from
        // askAndThen's formatters.
        EXPECT_EQ(d.findChild<QLabel*>("CPT")->text().toStdString(), question().question);
        EXPECT_EQ(d.findChild<QLabel*>("SZ")->text(), "3000000000 bytes");
        EXPECT_EQ(d.findChild<QLabel*>("DT")->text(), "Modified date:  20091201103000");
        EXPECT_EQ(d.button(job::SplitAnswer::SplitAll)->text(), "Split &All");
        // The window has no close button in its title bar.
        EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // A click ends the modal loop so that ask returns.
        d.button(job::SplitAnswer::SkipIt)->click();
    });
}

} // namespace
