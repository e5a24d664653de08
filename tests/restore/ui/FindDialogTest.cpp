// The find dialog: "&Find" needs more than blanks, a miss keeps the dialog open with the
// name selected, a hit closes it, "&Cancel" searches nothing.

#include "PageFixture.h"

#include "restore/ui/FindDialog.h"
#include "tests/support/DialogKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace {

using restore::ui::FindDialog;

// Each test starts with a page loaded with alpha.txt and Beta.txt; the tests below expect
// alpha.txt at find row 1 and Beta.txt at find row 2.
class FindDialogTest : public ::testing::Test, protected restoretest::PageFixture {
protected:
    FindDialogTest() {
        load(restoretest::IndexLines()
                 .file(QStringLiteral("alpha.txt"), 1)
                 .file(QStringLiteral("Beta.txt"), 1));
    }

    // Opens the dialog through the page's Find button and acts on it once it is up.
    void openAndThen(const std::function<void(FindDialog&)>& act) {
        restore::ui::DialogFindPrompt dialogs;
        // The page's find prompt runs the real dialog. The script captures the local `dialogs` by
        // reference, which holds only because page.openFind() returns after the modal dialog has
        // closed.
        findDialog.script = [&](restore::FindNameForm& form) {
            dialogs.runFindDialog(form);
        };
        // A zero timer fires inside the modal loop that page.openFind() starts, once the dialog is
        // up. Rejecting a dialog still shown ends that loop, or openFind would never return.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<FindDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        page.openFind();
    }
};

TEST_F(FindDialogTest, FindNeedsMoreThanBlanks) {
    openAndThen([](FindDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Find");
        EXPECT_EQ(d.nameBox()->text(), "");
        EXPECT_FALSE(d.findButton()->isEnabled());
        // Blanks alone keep Find disabled; " a " has a letter among them and enables it.
        d.nameBox()->setText(QStringLiteral("   "));
        EXPECT_FALSE(d.findButton()->isEnabled());
        d.nameBox()->setText(QStringLiteral(" a "));
        EXPECT_TRUE(d.findButton()->isEnabled());
        EXPECT_EQ(d.caseBox()->text(), "Case &sensitive");
        EXPECT_FALSE(d.caseBox()->isChecked());
    });
}

TEST_F(FindDialogTest, AMissKeepsTheDialogOpenAndAHitClosesIt) {
    openAndThen([this](FindDialog& d) {
        d.nameBox()->setText(QStringLiteral("beta"));
        // Case-sensitive "beta" matches neither alpha.txt nor Beta.txt, so this click misses.
        d.caseBox()->setChecked(true);
        d.findButton()->click();
        EXPECT_TRUE(d.isVisible());
        // The miss makes exactly one request of the prompt.
        EXPECT_EQ(prompt.requests().size(), 1u);
        // The whole name is selected after a miss, so typing replaces it.
        EXPECT_EQ(d.nameBox()->selectedText(), "beta");
        // Without case, "beta" hits Beta.txt at row 2 and the dialog closes.
        d.caseBox()->setChecked(false);
        d.findButton()->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(page.findState().findString, "beta");
    EXPECT_EQ(page.findState().findRow, 2);
}

TEST_F(FindDialogTest, CancelSearchesNothingAndTheNextDialogStartsWithTheLastText) {
    // A find before the dialog leaves "alpha" at row 1, which the next dialog must start with.
    ASSERT_TRUE(page.findText(QStringLiteral("alpha"), 0));
    openAndThen([](FindDialog& d) {
        EXPECT_EQ(d.nameBox()->text(), "alpha");
        d.nameBox()->setText(QStringLiteral("Beta"));
        d.cancelButton()->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Cancel after typing "Beta" leaves the row from the earlier find.
    EXPECT_EQ(page.findState().findRow, 1);
}

// Enter finds, from the name box the dialog opens in and from the case box; Escape searches
// nothing.
TEST_F(FindDialogTest, EnterFindsFromTheNameAndTheCaseBox) {
    // Declared before `keys`, so it is destroyed after it; the dialogs the factory makes refer to
    // it.
    std::unique_ptr<restore::FindNameForm> form;
    testsupport::DialogKeys keys([&] {
        form = std::make_unique<restore::FindNameForm>(page, prompt);
        auto dialog = std::make_unique<FindDialog>(*form);
        dialog->nameBox()->setText(QStringLiteral("beta"));
        dialog->show();
        return dialog;
    });
    const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
    ASSERT_FALSE(stops.empty());
    // The dialog opens with focus in the name box.
    EXPECT_EQ(stops.front().control, QStringLiteral("QLineEdit"));
    testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("&Find"));
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(),
                            [](const auto& stop) { return stop.control.startsWith("QCheckBox"); }));
    // After Escape the dialog is closed.
    EXPECT_FALSE(keys.openAfterEscape());
}

} // namespace
