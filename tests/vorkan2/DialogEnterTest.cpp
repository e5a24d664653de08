// The program's dialogs as they open from its window, on the display the tests run on (a real
// X server among them): Enter, pressed as each comes up, presses the button the dialog is for;
// in the load-disc prompt also after a check that found no disc.

#include "ProgramFixture.h"
#include "RunningProgram.h"

#include <QSignalSpy>

namespace vorkan2test {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

class DialogEnterTest : public ProgramTest {};

// Enter on the focused control of the dialog, as the keyboard gives it; the captions of the
// push buttons it pressed.
QStringList pressEnter(QDialog& dialog) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.focusWidget() != nullptr; }));
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : buttons)
        spies.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus ? focus : &dialog, Qt::Key_Return);
    QStringList pressed;
    for (std::size_t i = 0; i < spies.size(); ++i)
        if (!spies[i]->isEmpty())
            pressed << buttons[static_cast<qsizetype>(i)]->text();
    return pressed;
}

TEST_F(DialogEnterTest, EnterPressesTheButtonEachDialogIsFor) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    struct Dialog {
        const char* name;
        std::function<void()> open;
        QString button;
        std::function<bool(QDialog&)> ready;
    };
    const Dialog dialogs[] = {
        {"default options", [&] { run.choose(CommandButton::Options, kOptionsDefault); },
         QStringLiteral("&Save"), nullptr},
        {"about", [&] { run.choose(CommandButton::Help, kHelpAbout); }, QStringLiteral("&OK"),
         nullptr},
        {"notice", [&] { run.shell().services.dialogs.runNoticeDialog(); }, QStringLiteral("&OK"),
         nullptr},
        {"device settings", [&] { run.choose(CommandButton::Options, kOptionsDevice); },
         QStringLiteral("&OK"), driveListsFilled},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        QStringList pressed;
        bool closed = false;
        NextDialog user(
            [&](QDialog& shown) {
                pressed = pressEnter(shown);
                closed = !shown.isVisible();
            },
            dialog.ready);
        dialog.open();
        ASSERT_TRUE(user.done);
        EXPECT_EQ(pressed, QStringList{dialog.button});
        EXPECT_TRUE(closed);
    }

    // The erase page's prompt: Enter checks the drives, which hold no disc; the check says so,
    // the prompt stays with OK ready for the next Enter, and Stop ends the action.
    run.choose(CommandButton::Action, kTaskErase);
    MessageBoxAnswers answers;
    QStringList pressed;
    bool okFocusedAfterCheck = false;
    NextDialog prompt(
        [&](QDialog& shown) {
            auto& loadDisc = static_cast<drives::ui::LoadDiscDialog&>(shown);
            pressed = pressEnter(loadDisc);
            ASSERT_TRUE(waitUntil([&] { return loadDiscListed(loadDisc); }));
            okFocusedAfterCheck = loadDisc.focusWidget() == loadDisc.okButton();
            loadDisc.stopButton()->click();
        },
        QStringLiteral("Load Disc"), loadDiscListed);
    run.click(ActionPage::Erase, &ActionPageView::nextButton);
    ASSERT_TRUE(prompt.done);
    EXPECT_EQ(pressed, QStringList{QStringLiteral("&OK")});
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(okFocusedAfterCheck);
    EXPECT_EQ(run.lastEvent(ActionPage::Erase), QStringLiteral("Action stop by user."));
}

} // namespace
} // namespace vorkan2test
