// The main window's size and position as the user left them: they round-trip exactly over
// restarts, on a desktop whose window manager frames the window only after it is shown, and
// the window hidden (to the tray) and shown again comes back where it was. Runs offscreen
// and on a real X server with a window manager.

#include "ProgramFixture.h"
#include "RunningProgram.h"

#include "core/settings/IniFile.h"
#include "shell/CommandMenus.h"

#include <QScreen>
#include <QWindow>

namespace vorkan2test {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

class WindowPlacementTest : public ProgramTest {
protected:
    std::string storedPlacement() const {
        const IniFile settings = IniFile::load(settingsFile());
        QStringList values;
        for (const char* key : {"State", "Left", "Top", "Width", "Height"})
            values << settings.value(QStringLiteral("MainWin"), QString::fromLatin1(key))
                          .value_or(QString());
        return values.join(u',').toStdString();
    }

    // The frame's place on the screen, as "x,y wxh": as the window manager has it, not as
    // the widget last learnt it (a window framed anew without moving goes on looking
    // unframed to the widget).
    static std::string outerPlace(const QWidget& window) {
        const QRect outer = window.windowHandle()->frameGeometry().translated(
            -window.screen()->geometry().topLeft());
        return QStringLiteral("%1,%2 %3x%4")
            .arg(outer.x())
            .arg(outer.y())
            .arg(outer.width())
            .arg(outer.height())
            .toStdString();
    }

    // Once the window is at the place (at once where there is no frame to wait for): a
    // window manager frames a window a while after it is shown, and the program places it
    // again by that frame once the X server has told it.
    static void waitForPlace(const QWidget& window, const std::string& place) {
        waitUntil([&] { return outerPlace(window) == place; }, 3000);
    }

    // Once the window manager has taken the hidden window's frame away (offscreen windows
    // keep theirs).
    static void waitForFrameGone(const QWidget& window) {
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            waitUntil([&] { return window.windowHandle()->frameMargins().isNull(); }, 3000);
    }
};

TEST_F(WindowPlacementTest, SizeAndPositionRoundTripOverRestarts) {
    QDir().mkpath(dataFolder());
    IniFile ini = IniFile::load(settingsFile());
    // 1120 x 740 at (150, 30), in twips at 96 dots per inch: larger than the window's
    // smallest size under larger fonts too, within a 1280 x 800 screen.
    for (const auto& [key, value] : {std::pair{"State", "0"},
                                     {"Left", "2250"},
                                     {"Top", "450"},
                                     {"Width", "16800"},
                                     {"Height", "11100"}})
        ini.setValue(QStringLiteral("MainWin"), QString::fromLatin1(key),
                     QString::fromLatin1(value));
    ASSERT_TRUE(ini.save(settingsFile()));
    const std::string first = storedPlacement();

    for (int start = 1; start <= 3; ++start) {
        RunningProgram run(runtimeFolder());
        ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
        MainWindow& window = run.window();
        const std::string outer = "150,30 1120x740";
        waitForPlace(window, outer);
        EXPECT_EQ(outerPlace(window), outer) << "start " << start;

        // Hidden as the tray hides it, and shown again as the tray shows it.
        run.shell().tray.hideMainWindow();
        ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
        waitForFrameGone(window);
        run.shell().tray.showMainWindow();
        ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
        waitForPlace(window, outer);
        EXPECT_EQ(outerPlace(window), outer) << "start " << start;

        // The last start ends from the tray, the window hidden and so without its frame.
        if (start < 3) {
            QTimer::singleShot(0, [&] { run.choose(CommandButton::File, kFileExit); });
        } else {
            run.shell().tray.hideMainWindow();
            ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
            waitForFrameGone(window);
            QTimer::singleShot(0, [&] { run.shell().tray.menuItemChosen(TrayItem::Exit); });
        }
        ASSERT_EQ(runEventLoop(), 0);
        EXPECT_EQ(storedPlacement(), first) << "start " << start;
    }
}

} // namespace
} // namespace vorkan2test
