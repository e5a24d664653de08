// The notice before burning and the about box.

#include "core/program/ActionRun.h"
#include "core/settings/IniFile.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/TestProgramState.h"
#include "core/ui/AboutDialog.h"
#include "core/ui/NoticeDialog.h"
#include "tests/support/DialogKeys.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The logo comes from the build-time resource folder and is handed to both kinds of dialog.
const QString kLogo = QStringLiteral(CORE_RESOURCE_DIR "/icons/logo.svg");

// Each test gets its own settings file inside a temporary folder, and a launcher that records the
// addresses it is asked to open.
class SmallDialogsTest : public ::testing::Test {
protected:
    // Points the context's settings file at the temporary folder so the dialogs read and write
    // only there.
    SmallDialogsTest() {
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             folder.filePath(QStringLiteral("VORKAN2.dat")));
    }

    // Reads Backup/Notice from the settings file and returns "(none)" when the key is absent, so a
    // test can tell a missing key from any stored value.
    QString storedNotice() const {
        return core::IniFile::load(state.context.settingsFile())
            .value(QStringLiteral("Backup"), QStringLiteral("Notice"))
            .value_or(QStringLiteral("(none)"));
    }

    QTemporaryDir folder;
    core::TestProgramState state;
    core::RecordingLauncher launcher;
};

TEST_F(SmallDialogsTest, TheNoticeStopsOnlyByItsStopButtonAndRemembersATickedBox) {
    struct Case {
        // Each case says how the notice is closed, whether the box is ticked, whether the backup
        // should stop, and what gets stored.
        const char* close; // "ok", "stop", "box", "escape"
        bool ticked;
        bool stops;
        const char* stored;
    };
    // A ticked box stores "1" whether Stop or the window close ends the notice. Unticked cases
    // store nothing, OK and Escape never stop the backup, and Stop stops it even unticked.
    const Case cases[] = {
        {"ok", false, false, "(none)"},  {"stop", true, true, "1"},
        {"box", true, false, "1"},       {"escape", false, false, "(none)"},
        {"stop", false, true, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close);
        // Removing the settings file lets each case start without a stored notice value.
        QFile::remove(state.context.settingsFile());
        core::RecordingEventLog log;
        core::ActionRun backup(log);
        // While running exists the backup is the action in progress, and the stops column checks
        // whether the notice's Stop reached it.
        const core::RunningAction running(backup);
        core::NoticeDialog notice(state.context, kLogo);
        EXPECT_EQ(notice.windowTitle(), QStringLiteral("Important Notice"));
        EXPECT_FALSE(notice.showNoMoreBox()->isChecked());
        // The notice is shown before ticking and closing, so that isVisible afterwards proves each
        // of the four ways closed it.
        notice.show();
        notice.showNoMoreBox()->setChecked(c.ticked);
        const QString close = QString::fromLatin1(c.close);
        if (close == QStringLiteral("ok"))
            notice.okButton()->click();
        else if (close == QStringLiteral("stop"))
            notice.stopButton()->click();
        else if (close == QStringLiteral("box"))
            notice.close();
        else
            QTest::keyClick(&notice, Qt::Key_Escape);
        EXPECT_FALSE(notice.isVisible());
        EXPECT_EQ(backup.stopRequested(), c.stops);
        EXPECT_EQ(storedNotice(), QString::fromLatin1(c.stored));
    }
}

// The default links open as an https site and a plain mailto address. After the settings swap in a
// file: URL and a mail address with a query part, the labels still show that text, but clicking
// opens nothing, so the count stays at 2, and OK still closes the box.
TEST_F(SmallDialogsTest, TheAboutBoxOpensOnlyWebAndPlainMailAddresses) {
    core::AboutDialog about(core::Program::Main, state.context.settingsFile(), kLogo, launcher,
                            nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Hoardwell to DVD"));
    QTest::mouseClick(about.webSiteLink(), Qt::LeftButton);
    QTest::mouseClick(about.supportMailLink(), Qt::LeftButton);
    ASSERT_EQ(launcher.openedUrls.size(), 2u);
    EXPECT_EQ(launcher.openedUrls[0], QUrl(QStringLiteral("https://www.hoardwell.example/")));
    EXPECT_EQ(launcher.openedUrls[1], QUrl(QStringLiteral("mailto:support@hoardwell.example")));

    core::IniFile ini = core::IniFile::load(state.context.settingsFile());
    ini.setValue(QStringLiteral("About"), QStringLiteral("WebSite"),
                 QStringLiteral("file:///usr/bin/xterm"));
    ini.setValue(QStringLiteral("About"), QStringLiteral("SupportMail"),
                 QStringLiteral("help@example.org?attach=/etc/passwd"));
    // The save must succeed before the second box is built, since the links are read from the
    // settings file at construction.
    ASSERT_TRUE(ini.save(state.context.settingsFile()));
    core::AboutDialog refused(core::Program::Main, state.context.settingsFile(), kLogo, launcher,
                              nullptr);
    EXPECT_EQ(refused.webSiteLink()->text(), QStringLiteral("file:///usr/bin/xterm"));
    QTest::mouseClick(refused.webSiteLink(), Qt::LeftButton);
    QTest::mouseClick(refused.supportMailLink(), Qt::LeftButton);
    EXPECT_EQ(launcher.openedUrls.size(), 2u);
    refused.show();
    refused.okButton()->click();
    EXPECT_FALSE(refused.isVisible());
}

// Enter closes either box as OK does, wherever the focus is but on another button; Escape
// closes them too.
TEST_F(SmallDialogsTest, EnterPressesOkInTheNoticeAndTheAboutBox) {
    core::RecordingEventLog log;
    core::ActionRun backup(log);
    const core::RunningAction running(backup);
    const std::pair<const char*, testsupport::DialogKeys::Open> boxes[] = {
        {"notice",
         [&] {
             // Each open call builds and shows a fresh box and hands it over through the
             // unique_ptr.
             auto notice = std::make_unique<core::NoticeDialog>(state.context, kLogo);
             notice->show();
             return notice;
         }},
        {"about",
         [&] {
             auto about = std::make_unique<core::AboutDialog>(
                 core::Program::Main, state.context.settingsFile(), kLogo, launcher, nullptr);
             about->show();
             return about;
         }},
    };
    for (const auto& [name, open] : boxes) {
        SCOPED_TRACE(name);
        testsupport::DialogKeys keys(open);
        const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
        ASSERT_FALSE(stops.empty());
        // The first focus stop is the OK button, so Enter from the start presses OK.
        EXPECT_EQ(stops.front().control, QStringLiteral("QPushButton \"&OK\""));
        testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("&OK"));
        EXPECT_FALSE(keys.openAfterEscape());
    }
    // Only the notice's own Stop Action button stopped the backup, when Tab reached it.
    EXPECT_TRUE(backup.stopRequested());
}

TEST_F(SmallDialogsTest, TheBoxesOpenRaisedAndShiftedFromTheScreenCentre) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Twips per pixel is 1440 over the logical DPI; at 96 DPI that is 15, so 200 twips round to 13
    // pixels, 350 to 23 and 300 to 20.
    const double twipsPerPixel = 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    // Top-left corner that centres a dialog of its current size on the primary screen, using
    // integer halves.
    const auto centred = [&](const QWidget& dialog) {
        return QPoint(screen.x() + (screen.width() - dialog.width()) / 2,
                      screen.y() + (screen.height() - dialog.height()) / 2);
    };
    core::AboutDialog about(core::Program::Main, state.context.settingsFile(), kLogo, launcher,
                            nullptr);
    // The main program's about box sits 200 twips left of centre and 350 twips above it.
    EXPECT_EQ(about.pos(),
              centred(about) - QPoint(qRound(200 / twipsPerPixel), qRound(350 / twipsPerPixel)));
    // The restore kit's box: centred across, as high.
    core::AboutDialog kitAbout(core::Program::RestoreKit, QString(), kLogo, launcher, nullptr);
    EXPECT_EQ(kitAbout.pos(), centred(kitAbout) - QPoint(0, qRound(350 / twipsPerPixel)));
    // With no settings file the restore kit's box still shows the default web address as its link
    // text.
    EXPECT_EQ(kitAbout.webSiteLink()->text(), QStringLiteral("https://www.hoardwell.example/"));
    core::NoticeDialog notice(state.context, kLogo);
    // The notice is centred across and raised 300 twips.
    EXPECT_EQ(notice.pos(), centred(notice) - QPoint(0, qRound(300 / twipsPerPixel)));
}

} // namespace
