// The default options dialog without its widgets: the settings shown in its controls,
// read back, reset to the factory values, and saved and read again through the file.

#include "core/settings/DefaultOptionsForm.h"
#include "core/program/InitData.h"
#include "core/settings/IniFile.h"
#include "core/settings/WindowPlacement.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/ScopedEnvironment.h"
#include "core/testing/TestProgramState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::DefaultOptionsForm;
using core::IniFile;
using core::ProgramSettings;

// Settings read from IniFile::load given an empty path. The tests treat them as what a file
// without any of the keys yields, and each case changes its values from there.
ProgramSettings fromEmptyFile() {
    return core::readProgramSettings(IniFile::load(QString()));
}

// The first half pins the whole form that the baseline settings show. The second half changes
// seven stored values and checks that each lands in its own control. For example, SplitSize 12
// lands in fileSizeIndex, SplitSize2 14 in discSizeIndex, and Default 3 in restoreOption.
TEST(DefaultOptionsForm, ShowsTheStoredOptionsInTheControls) {
    DefaultOptionsForm expected;
    expected.splitAndSpan = false;
    expected.fileSizeIndex = 2;
    expected.discSizeIndex = 5;
    expected.fileSystem = 0;
    expected.finalizeDisc = false;
    expected.autoErase = false;
    expected.skipError = true;
    expected.excludeTopFolder = true;
    expected.excludeEmptyFolder = true;
    expected.skipOpen = true;
    expected.skipSystem = true;
    expected.restoreOption = 1;
    // Whole forms are compared, so every field of expected must match the baseline: splitting off,
    // file size at position 2, remaining space at position 5, file system 0, and restore mode 1.
    EXPECT_EQ(core::showOptionsOnForm(fromEmptyFile()), expected);

    ProgramSettings other = fromEmptyFile();
    other.SplitFile = true;
    other.FileSystem = 1;
    other.Finalize = true;
    other.skipOpen = false;
    other.Default = 3;
    other.SplitSize = 12;
    other.SplitSize2 = 14;
    const DefaultOptionsForm form = core::showOptionsOnForm(other);
    EXPECT_TRUE(form.splitAndSpan);
    EXPECT_EQ(form.fileSystem, 1);
    EXPECT_TRUE(form.finalizeDisc);
    EXPECT_FALSE(form.skipOpen);
    EXPECT_EQ(form.restoreOption, 3);
    EXPECT_EQ(form.fileSizeIndex, 12);
    EXPECT_EQ(form.discSizeIndex, 14);
}

// Each case gives the stored positions and the positions the form must show. Reading the form back
// must then store what was shown, so a stored value the form cannot show is replaced by the next
// save. For example, 13 and 15 show as 2 and 5, as do -1 and -9. Meanwhile 0 and 0, and 12 and 14,
// show as themselves.
TEST(DefaultOptionsForm, ListPositionsBeyondTheirListsShowAndSaveTheDefaultEntries) {
    struct Case {
        int splitSize, splitSize2;
        int shownFileSize, shownDiscSize;
    };
    // Per these cases, 12 and 14 are the largest stored positions that still show as themselves;
    // one past them falls back to the baseline entries.
    const Case cases[] = {{13, 15, 2, 5}, {-1, -9, 2, 5}, {0, 0, 0, 0}, {12, 14, 12, 14}};
    for (const Case& c : cases) {
        ProgramSettings settings = fromEmptyFile();
        settings.SplitSize = c.splitSize;
        settings.SplitSize2 = c.splitSize2;
        const DefaultOptionsForm form = core::showOptionsOnForm(settings);
        EXPECT_EQ(form.fileSizeIndex, c.shownFileSize) << c.splitSize;
        EXPECT_EQ(form.discSizeIndex, c.shownDiscSize) << c.splitSize2;
        core::readOptionsFromForm(form, settings);
        EXPECT_EQ(settings.SplitSize, c.shownFileSize);
        EXPECT_EQ(settings.SplitSize2, c.shownDiscSize);
    }
}

// A restoreOption of -1 stands for a form with no replace choice, and reading it back leaves the
// stored Default of 2 untouched. A restoreOption of 0 is a real choice and overwrites Default.
TEST(DefaultOptionsForm, AFormWithoutAReplaceOptionKeepsTheStoredMode) {
    ProgramSettings settings = fromEmptyFile();
    settings.Default = 2;
    DefaultOptionsForm form = core::showOptionsOnForm(settings);
    form.restoreOption = -1;
    core::readOptionsFromForm(form, settings);
    EXPECT_EQ(settings.Default, 2);
    form.restoreOption = 0;
    core::readOptionsFromForm(form, settings);
    EXPECT_EQ(settings.Default, 0);
}

TEST(DefaultOptionsForm, ResetGivesTheFactoryValuesWithSplittingOn) {
    const DefaultOptionsForm reset = core::resetDefaultOptions();
    EXPECT_TRUE(reset.splitAndSpan); // while a file without the key reads off
    EXPECT_FALSE(fromEmptyFile().SplitFile);
    EXPECT_FALSE(reset.finalizeDisc);
    EXPECT_FALSE(reset.autoErase);
    EXPECT_TRUE(reset.excludeTopFolder);
    EXPECT_TRUE(reset.excludeEmptyFolder);
    EXPECT_TRUE(reset.skipError);
    EXPECT_TRUE(reset.skipSystem);
    EXPECT_TRUE(reset.skipOpen);
    EXPECT_EQ(reset.fileSystem, 0);
    EXPECT_EQ(reset.restoreOption, 1);
    // The factory size entries are checked by the text they show in their choice lists, not by a
    // bare index.
    EXPECT_EQ(core::fileSizeChoices().at(reset.fileSizeIndex), QStringLiteral("20 MB"));
    EXPECT_EQ(core::remainingSpaceChoices().at(reset.discSizeIndex), QStringLiteral("10 MB"));
    // Apart from splitting, the factory values are what a file without the keys reads.
    DefaultOptionsForm unsplit = reset;
    unsplit.splitAndSpan = false;
    EXPECT_EQ(unsplit, core::showOptionsOnForm(fromEmptyFile()));
}

// The settings take a real round trip through a file. XDG_CACHE_HOME, the data folder and the
// settings file all point into a temporary folder, so nothing outside it is read or written.
TEST(DefaultOptionsForm, SavedOptionsReadBackFromTheSettingsFile) {
    QTemporaryDir home;
    core::ScopedEnvironment cache{"XDG_CACHE_HOME",
                                  home.filePath(QStringLiteral("cache")).toUtf8()};
    core::TestProgramState state;
    core::setContextPath(state.context, &core::ProgramPaths::dataFolder, home.path());
    core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                         home.filePath(QStringLiteral("VORKAN2.dat")));
    // This reads before the settings file has been written, so the form below starts from the
    // values a missing file gives. Every control is then moved away from them.
    core::readInitData(state.context);

    // Every control away from what the empty file reads.
    DefaultOptionsForm form = core::showOptionsOnForm(state.context.settings());
    form.splitAndSpan = true;
    form.fileSizeIndex = 7;
    form.discSizeIndex = 11;
    form.fileSystem = 1;
    form.finalizeDisc = true;
    form.autoErase = true;
    form.skipError = false;
    form.excludeTopFolder = false;
    form.excludeEmptyFolder = false;
    form.skipOpen = false;
    form.skipSystem = false;
    form.restoreOption = 3;
    // readOptionsFromForm writes the controls into the context's editable settings. saveInitData
    // then writes those settings together with the window placement; the fourth placement value
    // comes back as MainWin Width.
    core::readOptionsFromForm(form, state.context.editSettings());
    state.context.editSettings().SystemTray = true; // the start page's box, saved with them
    core::saveInitData(state.context, core::WindowPlacement{0, 150, 300, 13000, 9500});

    // The in-memory settings are cleared to a plain ProgramSettings before rereading. This way the
    // comparison below can only pass on values that came from the file.
    state.context.editSettings() = ProgramSettings{};
    core::readInitData(state.context);
    EXPECT_EQ(core::showOptionsOnForm(state.context.settings()), form);
    EXPECT_TRUE(state.context.settings().SystemTray);
    // The raw file is checked as well: booleans are written as "1", and positions and modes as
    // decimal text under the Backup, Restore and MainWin sections.
    const IniFile ini = IniFile::load(state.context.settingsFile());
    EXPECT_EQ(ini.value(QStringLiteral("Backup"), QStringLiteral("SplitFile")),
              QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("Backup"), QStringLiteral("SplitSize")),
              QStringLiteral("7"));
    EXPECT_EQ(ini.value(QStringLiteral("Restore"), QStringLiteral("Default")), QStringLiteral("3"));
    EXPECT_EQ(ini.value(QStringLiteral("MainWin"), QStringLiteral("Width")),
              QStringLiteral("13000"));
}

} // namespace
