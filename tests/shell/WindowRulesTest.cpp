// The close rules, the window placement from section MainWin, and the wizard's looks.

#include "core/interfaces/MainWindowPlacement.h"
#include "core/interfaces/WizardLook.h"
#include "core/settings/IniFile.h"
#include "shell/CloseRules.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

namespace shell {
namespace {

// Each context lists the close kind and three flags, the last one busy; the expected decision is a
// verdict with three flags only for Unload.
TEST(CloseRules, TheFirstRuleThatAppliesDecides) {
    using enum CloseVerdict;
    struct Case {
        const char* what;
        CloseContext context;
        CloseDecision expected;
    };
    // A user close with the tray on hides even when busy; every other busy case is refused. A
    // program close without the icon unloads like a user close, since hiding would leave no way
    // back.
    const Case cases[] = {
        {"user close, tray off",
         {CloseKind::User, false, false, false},
         {Unload, true, true, false}},
        {"user close, tray off, busy", {CloseKind::User, false, false, true}, {Refuse}},
        {"user close, tray on", {CloseKind::User, true, false, false}, {Hide}},
        {"user close, tray on, busy", {CloseKind::User, true, false, true}, {Hide}},
        {"session end",
         {CloseKind::SessionEnding, true, false, false},
         {Unload, false, true, false}},
        {"session end, busy", {CloseKind::SessionEnding, false, true, true}, {Refuse}},
        {"exit", {CloseKind::FromProgram, true, true, false}, {Unload, true, false, true}},
        {"exit, tray off",
         {CloseKind::FromProgram, false, true, false},
         {Unload, true, false, true}},
        {"exit, busy", {CloseKind::FromProgram, true, true, true}, {Refuse}},
        {"minimise item", {CloseKind::FromProgram, true, false, false}, {Hide}},
        // Without the icon there is no way back from hiding: a user close instead.
        {"program close, no icon",
         {CloseKind::FromProgram, false, false, false},
         {Unload, true, true, false}},
        {"program close, no icon, busy", {CloseKind::FromProgram, false, false, true}, {Refuse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decideMainWindowClose(c.context), c.expected);
    }
}

// The screen size handed to placeMainWindow; every expected rectangle below is in the same units.
constexpr QSizeF kScreen{19200, 14400};

// Writes the raw text as the settings file in a fresh temporary folder, reads it back through
// IniFile and places the result on kScreen; the folder is removed on return.
core::PlacementOnScreen placementFrom(const QByteArray& mainWin) {
    testsupport::TempDir dir;
    const QString file = QString::fromStdString((dir / "VORKAN2.dat").string());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(mainWin);
    out.close();
    return core::placeMainWindow(core::readWindowPlacement(core::IniFile::load(file)), kScreen);
}

TEST(MainWindowPlacement, StoredBoundsAreClampedToTheScreen) {
    struct Case {
        const char* file;
        core::PlacementOnScreen expected;
    };
    // An empty file and State=2 both give the default bounds, 50 narrower and 500 shorter than the
    // screen, opened maximised, with stored sides ignored. A height of 20000 exceeds the screen
    // and comes back as 14400. Left 9601 passes half of 19200 and becomes 0.
    const Case cases[] = {
        {"", {QRectF(0, 0, 19150, 13900), true}},
        {"[MainWin]\nState=2\nLeft=100\nWidth=13000\n", {QRectF(0, 0, 19150, 13900), true}},
        {"[MainWin]\nState=0\nLeft=300\nTop=450\nWidth=15000\nHeight=10500\n",
         {QRectF(300, 450, 15000, 10500), false}},
        // Narrower than 12000 or wider than the screen: the screen's width.
        {"[MainWin]\nState=0\nWidth=11999\nHeight=20000\n", {QRectF(0, 0, 19200, 14400), false}},
        // Left beyond half the screen, top below 0: 0.
        {"[MainWin]\nState=0\nLeft=9601\nTop=-5\nWidth=12000\nHeight=9000\n",
         {QRectF(0, 0, 12000, 9000), false}},
        // Five characters are read: 123456 is 12345.
        {"[MainWin]\nState=0\nWidth=123456\nHeight=9000\n", {QRectF(0, 0, 12345, 9000), false}},
        // Minimised and unknown states open normal.
        {"[MainWin]\nState=1\nWidth=13000\nHeight=9500\n", {QRectF(0, 0, 13000, 9500), false}},
        {"[MainWin]\nState=3\nWidth=13000\nHeight=9500\n", {QRectF(0, 0, 13000, 9500), false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(placementFrom(c.file), c.expected);
    }
}

// The ratios match 1440 twips per inch: 1440 / 96 = 15 and 1440 / 144 = 10.
TEST(MainWindowPlacement, TwipsFollowTheLogicalResolution) {
    EXPECT_DOUBLE_EQ(core::twipsPerPixelAt(96), 15);
    EXPECT_DOUBLE_EQ(core::twipsPerPixelAt(144), 10);
}

// Only the ready step changes the Next button, giving the wizard's own caption, the emphasis flag
// and its icon; the edit and hidden steps keep "&Next".
TEST(WizardLook, TheLastStepEmphasisesTheActionButton) {
    EXPECT_EQ(core::nextLookOnStep(core::Wizard::Backup, core::kEditStep),
              (core::NextButtonLook{QStringLiteral("&Next"), false, core::NextIcon::Next}));
    EXPECT_EQ(core::nextLookOnStep(core::Wizard::Backup, core::kHiddenStep),
              (core::NextButtonLook{QStringLiteral("&Next"), false, core::NextIcon::Next}));
    EXPECT_EQ(core::nextLookOnStep(core::Wizard::Backup, core::kReadyStep),
              (core::NextButtonLook{QStringLiteral("Bac&kup"), true, core::NextIcon::Backup}));
    EXPECT_EQ(core::nextLookOnStep(core::Wizard::Restore, core::kReadyStep),
              (core::NextButtonLook{QStringLiteral("Res&tore"), true, core::NextIcon::Restore}));
    // The erase caption is compared exactly, trailing space included.
    EXPECT_EQ(core::eraseButtonLook().caption, QStringLiteral("&Erase "));
    // Back is off on the edit step and on at the ready step.
    EXPECT_FALSE(core::backEnabledOnStep(core::kEditStep));
    EXPECT_TRUE(core::backEnabledOnStep(core::kReadyStep));
}

} // namespace
} // namespace shell
