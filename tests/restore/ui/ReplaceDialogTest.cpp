// The replace prompt: each button's answer, closing counts as "&No", the texts, and the
// modal flag around it.

#include "restore/ui/ReplaceDialog.h"

#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/TestProgramState.h"
#include "core/texts/DateTexts.h"
#include "tests/support/DialogKeys.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using restore::ReplaceAnswer;
using restore::ui::ReplaceDialog;

// The sizes 2048 and 3'000'000'000 show as 2 KB and 2.8 GB (3e9 / 1024^3 ≈ 2.79), and
// 20070315140509 reads as 2007-03-15 14:05:09, as ShowsBothFiles checks.
restore::ReplaceQuestion question() {
    return {QStringLiteral("/home/user/restore/Photos/big.iso"),
            {QStringLiteral("/home/user/restore/Photos/big.iso"), 2048, 20091201103000},
            {QStringLiteral("/home/user/restore/Photos/big.iso"), 3'000'000'000, 20070315140509},
            QStringLiteral("Photos/big.iso")};
}

// Asks through the modal dialog and acts on it once it is up.
ReplaceAnswer askAndThen(const std::function<void(ReplaceDialog&)>& act,
                         core::UiGate* given = nullptr) {
    core::UiGate own;
    // A caller's gate is used when one is given, so a test can watch its modalDialogOpen flag;
    // otherwise a local gate is used.
    core::UiGate& gate = given ? *given : own;
    restore::ui::DialogReplacePrompt prompt(gate);
    // prompt.ask blocks in the modal dialog's event loop, so the timer must be queued before the
    // call. It fires inside that loop, finds the dialog as the active modal widget and acts on it.
    // The by-reference captures stay valid because ask has not yet returned.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<ReplaceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return prompt.ask(question());
}

TEST(ReplaceDialog, EachButtonGivesItsAnswer) {
    // Each of the four answers comes back from a click on its own button.
    for (const ReplaceAnswer answer : {ReplaceAnswer::Skip, ReplaceAnswer::Replace,
                                       ReplaceAnswer::Stop, ReplaceAnswer::ReplaceAll})
        EXPECT_EQ(askAndThen([answer](ReplaceDialog& d) { d.button(answer)->click(); }), answer);
}

// Enter answers Yes as the dialog opens; an answer the user moved to with Tab ("&No" first)
// is the one Enter gives, never Yes in its place.
TEST(ReplaceDialog, EnterGivesTheFocusedAnswerYesAtFirst) {
    testsupport::DialogKeys keys([] {
        // The factory hands the helper a new, shown dialog. The helper reports four focus stops,
        // the first on &Yes, and pressing Enter with &No focused gives &No.
        auto dialog = std::make_unique<ReplaceDialog>(question());
        dialog->show();
        return dialog;
    });
    const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops.front().control, QStringLiteral("QPushButton \"&Yes\""));
    testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("&Yes"));
    EXPECT_EQ(stops[1].pressed, QStringList{QStringLiteral("&No")});
    // Escape leaves no dialog open.
    EXPECT_FALSE(keys.openAfterEscape());
}

TEST(ReplaceDialog, ClosingTheWindowSkipsTheFile) {
    // Closing the window and calling reject both give Skip.
    EXPECT_EQ(askAndThen([](ReplaceDialog& d) { d.close(); }), ReplaceAnswer::Skip);
    EXPECT_EQ(askAndThen([](ReplaceDialog& d) { d.reject(); }), ReplaceAnswer::Skip);
}

TEST(ReplaceDialog, HoldsTheModalFlagWhileUp) {
    core::TestProgramState state;
    bool modalWhileUp = false;
    const ReplaceAnswer answer = askAndThen(
        [&](ReplaceDialog& d) {
            // The flag is read while the dialog is up; after ask returns, the same flag must be
            // false again.
            modalWhileUp = state.gate.modalDialogOpen;
            d.button(ReplaceAnswer::ReplaceAll)->click();
        },
        &state.gate);
    EXPECT_EQ(answer, ReplaceAnswer::ReplaceAll);
    EXPECT_TRUE(modalWhileUp);
    EXPECT_FALSE(state.gate.modalDialogOpen);
}

TEST(ReplaceDialog, ShowsBothFiles) {
    // The date line uses generalDateText, so the expected text is built with the same function
    // under the fixed locale.
    core::ScopedDisplayLocale locale;
    askAndThen([](ReplaceDialog& d) {
        const auto label = [&d](const char* name) {
            return d.findChild<QLabel*>(name)->text();
        };
        EXPECT_EQ(d.windowTitle(), "Replace Existing File?");
        EXPECT_EQ(label("CPT"), "The file 'Photos/big.iso' is existing.");
        EXPECT_EQ(label("LB0"), "Do you want to replace current file");
        EXPECT_EQ(label("LB1"), "with this one?");
        EXPECT_EQ(label("SZ0"), "2 KB");
        EXPECT_EQ(label("SZ1"), "2.8 GB");
        EXPECT_EQ(label("DT1"), "Modified date:  " + core::generalDateText(QDateTime(
                                                         QDate(2007, 3, 15), QTime(14, 5, 9))));
        EXPECT_EQ(d.button(ReplaceAnswer::Replace)->text(), "&Yes");
        EXPECT_EQ(d.button(ReplaceAnswer::Skip)->text(), "&No");
        EXPECT_EQ(d.button(ReplaceAnswer::Stop)->text(), "Stop Action");
        EXPECT_EQ(d.button(ReplaceAnswer::ReplaceAll)->text(), "&Replace All");
        d.button(ReplaceAnswer::Skip)->click();
    });
    // A timestamp with month 13 is no date, so only the line's prefix is left.
    EXPECT_EQ(restore::modifiedDateLine(20071315000000), "Modified date:  ");
}

} // namespace
