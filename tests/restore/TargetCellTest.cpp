// The restore target: typed folders with their checks, the folder dialog, the refusal
// while an action runs, the Target setting and the free-space tooltip.

#include "PageFixture.h"

#include "core/files/DriveInfo.h"
#include "core/settings/IniValues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <fstream>

namespace {

class Target : public ::testing::Test, protected restoretest::PageFixture {
protected:
    Target() {
        std::filesystem::create_directory(dir / "restore");
        std::ofstream(dir / "a-file") << "x";
    }

    restore::RestoreTargetCell& cell() { return page.target(); }
    QString saved() const {
        return core::readIniValue(QStringLiteral("Restore"), QStringLiteral("Target"),
                                  QStringLiteral("<none>"), state.context.settingsFile());
    }
};

TEST_F(Target, TypedFolders) {
    const QString restoreFolder = folder("restore");
    // The same folder named relative to the working folder: never a target.
    const QString relative = QDir().relativeFilePath(restoreFolder);
    ASSERT_TRUE(QFileInfo(relative).isDir());
    struct Case {
        QString typed;
        QString shown; // the cell afterwards
        QString saved;
        bool refused;
    };
    const std::vector<Case> cases{
        {"  " + restoreFolder + "//", restoreFolder, restoreFolder, false},
        {restoreFolder + "/", restoreFolder, restoreFolder, false},
        {"/", "/", "/", false},
        {"///", "/", "/", false},
        {"   ", "   ", "<none>", false}, // blanks: kept as typed, neither checked nor saved
        {folder("missing"), "/old", "<none>", true},
        {folder("a-file"), "/old", "<none>", true}, // a file is no restore target
        {"relative-missing", "/old", "<none>", true},
        {relative, "/old", "<none>", true},
        {"  ./" + relative + "/", "/old", "<none>", true},
        {".", "/old", "<none>", true},
        {"..", "/old", "<none>", true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "VORKAN2.dat");
        cell().setText(QStringLiteral("/old"));
        ASSERT_TRUE(cell().beginRestoreTargetEdit());
        const std::size_t messages = prompt.requests().size();
        EXPECT_EQ(cell().acceptRestoreTarget(c.typed), c.refused) << c.typed.toStdString();
        EXPECT_EQ(cell().text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(saved(), c.saved) << c.typed.toStdString();
        ASSERT_EQ(prompt.requests().size(), messages + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(prompt.requests().back().text, "Invalid restore folder name!");
            EXPECT_EQ(prompt.requests().back().title, "Error");
            EXPECT_EQ(prompt.requests().back().icon, core::MessageIcon::Critical);
        }
    }
}

// The restore starts only with a target that is an existing folder named by an absolute path
// (a target read from the settings file or put in by the program is no safer than a typed
// one): anything else is asked for again.
TEST_F(Target, TheRestoreStartsOnlyWithAnAbsoluteFolder) {
    load(restoretest::IndexLines().file("a.txt", 1, 1));
    page.selectAllRestoreItems();
    discPrompt.cancel = true; // a restore that starts all the same stops at its first prompt
    const QString relative = QDir().relativeFilePath(folder("restore"));
    for (const QString& target :
         {folder("missing"), folder("a-file"), relative, QString("."), QString("   "), QString()}) {
        SCOPED_TRACE(target.toStdString());
        cell().setText(target);
        const std::size_t messages = prompt.requests().size();
        const qsizetype dialogs = folders.titles.size();
        page.startRestore();
        ASSERT_EQ(prompt.requests().size(), messages + 1);
        EXPECT_EQ(prompt.requests().back().text,
                  "Please select where you want the files to be restored.");
        EXPECT_EQ(cell().text(), "");
        EXPECT_EQ(folders.titles.size(), dialogs + 1) << "the folder dialog opens";
        EXPECT_EQ(wizardSteps.back(), core::kEditStep);
        EXPECT_TRUE(eventLog.texts().isEmpty());
        EXPECT_TRUE(indexLog.isEmpty()) << indexLog.join(u'|').toStdString();
    }
}

TEST_F(Target, NoEditAndNoDialogWhileAnActionRuns) {
    state.gate.actionBusy = true;
    EXPECT_FALSE(cell().beginRestoreTargetEdit());
    folders.answers << folder("restore");
    cell().browseRestoreFolder();
    page.menuCommand(core::RestoreMenuItem::SelectFolder);
    EXPECT_TRUE(folders.titles.isEmpty());
    EXPECT_EQ(cell().text(), "");
}

TEST_F(Target, TheFolderDialog) {
    // Cancelled: nothing changes.
    cell().setText(QStringLiteral("/old"));
    cell().browseRestoreFolder();
    EXPECT_EQ(folders.titles, QStringList{"Select where you want the files to be restored to:"});
    EXPECT_EQ(cell().text(), "/old");
    EXPECT_EQ(saved(), "<none>");
    // Chosen: taken exactly as the dialog returns it, saved, and its free space shown.
    folders.answers << folder("restore") + "/";
    page.menuCommand(core::RestoreMenuItem::SelectFolder);
    EXPECT_EQ(cell().text(), folder("restore") + "/");
    EXPECT_EQ(saved(), folder("restore") + "/");
    EXPECT_EQ(cell().toolTip(), core::freeSpaceInDriveText(folder("restore")));
}

TEST_F(Target, TheFreeSpaceTooltip) {
    cell().showRestoreTargetFreeSpace();
    EXPECT_EQ(cell().toolTip(), "");
    cell().setText(folder("restore"));
    cell().showRestoreTargetFreeSpace();
    EXPECT_TRUE(cell().toolTip().startsWith("Free space in drive " +
                                            core::mountPointOf(folder("restore")) + "  "))
        << cell().toolTip().toStdString();
    // A folder that cannot be measured shows none.
    cell().setText(QStringLiteral("relative"));
    cell().showRestoreTargetFreeSpace();
    EXPECT_EQ(cell().toolTip(), "");
}

} // namespace
