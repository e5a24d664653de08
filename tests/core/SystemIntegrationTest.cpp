/*
 * Tests three helpers that hand work to other programs through a recording launcher: stopping a
 * service unit with systemctl, opening a help page, and opening a folder in the file manager.
 * ProgramFolder makes a temporary folder of executable scripts and ScopedEnvironment points PATH
 * at it, so the tests can check which absolute program path was chosen. Nothing is really started;
 * the launcher records programs, arguments and opened URLs, and its flags make a start or a URL
 * open fail.
 */
#include "core/program/ProgramContext.h"
#include "core/system/FileManager.h"
#include "core/system/HelpTopics.h"
#include "core/system/ServiceStop.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/ScopedEnvironment.h"
#include "core/testing/ScriptedMessagePrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::RecordingLauncher;

// A folder holding executables of the given names, to stand in for the search path.
class ProgramFolder {
public:
    // Each name becomes an owner-executable shell script that exits with 0, enough to be found on
    // the search path.
    explicit ProgramFolder(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\nexit 0\n");
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// The unit comes after "--" in a separate argument, so it can never be read as an option, and
// --no-ask-password keeps systemctl from prompting.
TEST(StopConflictingService, StartsSystemctlWithAnArgumentList) {
    ProgramFolder programs{"systemctl"};
    core::ScopedEnvironment path("PATH", programs.dir.path().toUtf8());
    RecordingLauncher launcher;
    core::stopConflictingService(QStringLiteral("ns-service@disc.service"), launcher);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, programs.path("systemctl"));
    EXPECT_EQ(launcher.started[0].args,
              QStringList({QStringLiteral("stop"), QStringLiteral("--no-ask-password"),
                           QStringLiteral("--"), QStringLiteral("ns-service@disc.service")}));
}

// One launcher spans both blocks, so the final empty check covers every refused name and the
// relative search path alike.
TEST(StopConflictingService, NothingStartsWithoutAValidUnitOrSystemctl) {
    ProgramFolder programs{"systemctl"};
    RecordingLauncher launcher;
    {
        core::ScopedEnvironment path("PATH", programs.dir.path().toUtf8());
        const char* refused[] = {"",   "a b.service",  "x;reboot",      "--force",
                                 "-x", "unit\nsecond", "$(id).service", "a/b.service"};
        for (const char* unit : refused)
            core::stopConflictingService(QString::fromLatin1(unit), launcher);
        // A 256-character name is refused as well, although each of its characters is valid.
        core::stopConflictingService(QString(256, u'a'), launcher);
    }
    {
        // Only absolute folders of the search path count, never the current folder.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(programs.dir.path());
        // A dot, a relative folder and an empty entry all point at the current folder's contents,
        // which does hold systemctl here, yet none is searched.
        core::ScopedEnvironment path("PATH", ".:bin:");
        core::stopConflictingService(QStringLiteral("ns.service"), launcher);
        // The current folder is process-wide, so it is put back before the next test.
        QDir::setCurrent(previous);
    }
    EXPECT_TRUE(launcher.started.empty());
    // Letters, digits, '-', '_', '.', ':', '\' and '@' are all accepted in a unit name.
    EXPECT_TRUE(core::isValidServiceUnitName(QStringLiteral("a-b_c.d:e\\x2d@f")));
}

class HelpTest : public ::testing::Test {
protected:
    // The help file names the contents page; topic pages are looked for beside it in the same help
    // folder.
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("help")));
        core::setContextPath(context, &core::ProgramPaths::helpFile,
                             dir.filePath(QStringLiteral("help/Contents.htm")));
    }
    void page(const char* name) {
        QFile file(dir.filePath(QStringLiteral("help/") + QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }

    QTemporaryDir dir;
    core::ProgramContext context;
    RecordingLauncher launcher;
};

// The topic opens as a file URL of its page in the help folder, and only when the contents page is
// also there.
TEST_F(HelpTest, OpensTheTopicsPage) {
    page("Contents.htm");
    page("Device Mode.htm");
    core::showHelpTopic(context, core::kHelpDeviceMode, launcher);
    ASSERT_EQ(launcher.openedUrls.size(), 1u);
    EXPECT_EQ(launcher.openedUrls[0],
              QUrl::fromLocalFile(dir.filePath(QStringLiteral("help/Device Mode.htm"))));
}

// Four refusals in turn: no contents page, a topic with no page, a topic climbing out with "..",
// and no help file at all.
TEST_F(HelpTest, NothingHappensWhenTheHelpOrThePageIsMissing) {
    page("Device Mode.htm");
    // No contents page: no help.
    core::showHelpTopic(context, core::kHelpDeviceMode, launcher);
    page("Contents.htm");
    core::showHelpTopic(context, core::kHelpSplitAndSpan, launcher);
    core::showHelpTopic(context, QStringLiteral("../Contents"), launcher);
    core::setContextPath(context, &core::ProgramPaths::helpFile, {}); // the restore kit has no help
    core::showHelpTopic(context, core::kHelpContents, launcher);
    EXPECT_TRUE(launcher.openedUrls.empty());
}

// An empty folder opens the home folder instead; neither call shows a message when the URL opens.
TEST(OpenExplorer, OpensTheFolderGivenElseTheHomeFolder) {
    QTemporaryDir dir;
    RecordingLauncher launcher;
    core::ScriptedMessagePrompt prompt;
    core::openExplorer(dir.path(), launcher, prompt);
    core::openExplorer(QString(), launcher, prompt);
    ASSERT_EQ(launcher.openedUrls.size(), 2u);
    EXPECT_EQ(launcher.openedUrls[0], QUrl::fromLocalFile(dir.path()));
    EXPECT_EQ(launcher.openedUrls[1], QUrl::fromLocalFile(QDir::homePath()));
    EXPECT_TRUE(prompt.requests().empty());
}

// When opening the URL fails, xdg-open from the search path gets the folder as its only argument;
// only if that start fails too does one critical message with an Ok button appear.
TEST(OpenExplorer, TriesXdgOpenThenTellsTheUser) {
    QTemporaryDir dir;
    const QString root = dir.path();
    ProgramFolder programs{"xdg-open"};
    core::ScopedEnvironment path("PATH", programs.dir.path().toUtf8());

    RecordingLauncher launcher;
    launcher.openUrlSucceeds = false;
    core::ScriptedMessagePrompt prompt;
    core::openExplorer(root, launcher, prompt);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, programs.path("xdg-open"));
    EXPECT_EQ(launcher.started[0].args, QStringList{root});
    EXPECT_TRUE(prompt.requests().empty());

    launcher.startSucceeds = false;
    core::openExplorer(root, launcher, prompt);
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, QStringLiteral("Unable to open the file manager."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::Ok);
}

} // namespace
