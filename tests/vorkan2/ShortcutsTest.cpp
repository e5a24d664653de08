// The shortcuts shown beside the items of the command buttons, and the desktop's quit key, act
// while the main window has the focus, under the items' own rules, and a text box with the
// focus keeps its editing keys.
// On a real X server only: the offscreen platform does not give the focus back to the main
// window's keys after a dialog has closed.

#include "ProgramFixture.h"
#include "RunningProgram.h"

#include "job/ui/BackupJobPanel.h"
#include "shell/CommandMenus.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QWindow>

#include <functional>
#include <tuple>

namespace vorkan2test {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

class ShortcutsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (!IsSkipped() && QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "runs on a real X server";
    }

    // The program's window shown and active, as the shortcuts need it.
    static bool activated(RunningProgram& run) {
        MainWindow& window = run.window();
        if (!waitUntil([&] { return window.isVisible(); }))
            return false;
        window.activateWindow();
        return waitUntil([&] { return QApplication::activeWindow() == &window; }, 3000);
    }
};

TEST_F(ShortcutsTest, EachShownShortcutActsAndATextBoxKeepsCtrlX) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(activated(run));
    MainWindow& window = run.window();
    MessageBoxAnswers answers;
    // A window's shortcuts act only while it is the active window; after a dialog has closed,
    // the window manager gives the activation back when it gets to it.
    const auto press = [&](int key) {
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }, 15000));
        QTest::keyClick(&window, key, Qt::ControlModifier);
    };

    press(Qt::Key_N); // New Backup Job
    EXPECT_EQ(window.currentPage(), MainPage::Backup);

    // A text box cuts with Ctrl+X; the program goes on.
    QLineEdit* name = run.program->backupSteps().panel()->jobNameBox();
    name->setFocus();
    name->setText(QStringLiteral("Photos"));
    name->selectAll();
    QTest::keyClick(window.windowHandle(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QString());
    EXPECT_FALSE(run.shell().main.isUnloaded());
    window.commandButton(CommandButton::File)->setFocus(); // out of the text box

    // The device settings close only once their first scan has listed the recorders.
    const std::tuple<int, const char*, std::function<bool(QDialog&)>> dialogs[] = {
        {Qt::Key_D, "core::DefaultOptionsDialog", nullptr},        // Default Options
        {Qt::Key_O, "QFileDialog", nullptr},                       // Open Backup Job
        {Qt::Key_T, "drives::ui::DeviceDialog", driveListsFilled}, // Device Settings
    };
    for (const auto& [key, dialogClass, ready] : dialogs) {
        QString opened;
        NextDialog look(
            [&](QDialog& dialog) {
                opened = QString::fromLatin1(dialog.metaObject()->className());
            },
            ready);
        press(key);
        EXPECT_TRUE(look.done) << dialogClass;
        EXPECT_EQ(opened, QString::fromLatin1(dialogClass));
    }

    // While an action holds the window, the items are disabled and so are their keys.
    run.gate().taskInProgress = true;
    press(Qt::Key_X);
    EXPECT_FALSE(run.shell().main.isUnloaded());
    run.gate().taskInProgress = false;

    QTimer::singleShot(0, [&] { press(Qt::Key_X); }); // Exit
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_TRUE(run.shell().main.isUnloaded());
}

// Ctrl+Q, the desktop's quit key, ends the program as Exit does, also from a text box (which
// has no use of its own for it), and not while an action holds the window.
TEST_F(ShortcutsTest, CtrlQEndsTheProgramAsExitDoes) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(activated(run));
    MainWindow& window = run.window();
    run.choose(CommandButton::Action, kTaskBackup);
    MessageBoxAnswers answers;
    run.program->backupSteps().panel()->jobNameBox()->setFocus();

    run.gate().taskInProgress = true;
    QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(run.shell().main.isUnloaded());
    run.gate().taskInProgress = false;

    QTimer::singleShot(
        0, [&] { QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_TRUE(run.shell().main.isUnloaded());
}

} // namespace
} // namespace vorkan2test
