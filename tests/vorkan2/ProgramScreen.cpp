// The program's windows on a desktop-sized offscreen screen: the plain offscreen screen
// (800 x 800) is narrower than the main window's smallest size. Runs before the tests'
// application object is made; a platform the environment chose otherwise (xcb under
// Xvfb, for instance) is kept, unless there is no X display to reach: then the tests that
// need it skip themselves (ProgramFixture.h).

#include <QByteArray>
#include <QtGlobal>

namespace {

[[maybe_unused]] const bool kScreenChosen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("SUITE_REAL_DISPLAY_MISSING", "1");
    if (platform.isEmpty() || platform == "offscreen" ||
        qEnvironmentVariableIsSet("SUITE_REAL_DISPLAY_MISSING"))
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + SUITE_TEST_DATA "/offscreen-screen.json");
    return true;
}();

} // namespace
