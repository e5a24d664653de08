// The notice before burning: whether it is still wanted, and what closing it does.

#include "core/program/ImportantNotice.h"
#include "core/program/ActionRun.h"
#include "core/settings/IniFile.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/TestProgramState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using core::NoticeClose;

class ImportantNoticeTest : public ::testing::Test {
protected:
    // Points the context's settings file at a path in the temporary folder that does not exist
    // yet, so every test starts with no settings.
    ImportantNoticeTest() {
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             folder.filePath(QStringLiteral("VORKAN2.dat")));
    }

    // Reads the whole file, changes Backup/Notice and saves it back; the assertion works because
    // the helper returns void.
    void storeNotice(const QString& value) {
        core::IniFile ini = core::IniFile::load(state.context.settingsFile());
        ini.setValue(QStringLiteral("Backup"), QStringLiteral("Notice"), value);
        ASSERT_TRUE(ini.save(state.context.settingsFile()));
    }
    // nullopt means the key is absent, which is distinct from an empty value.
    std::optional<QString> storedNotice() const {
        return core::IniFile::load(state.context.settingsFile())
            .value(QStringLiteral("Backup"), QStringLiteral("Notice"));
    }

    QTemporaryDir folder;
    core::TestProgramState state;
};

TEST_F(ImportantNoticeTest, ShownUntilTheFirstDigitSaysOtherwise) {
    EXPECT_TRUE(core::noticeWanted(state.context.settingsFile())); // no file, no key
    // Only the first character decides: a leading 1–9 switches the notice off, so "9x" and "10"
    // do, while "01", "0", "-1", letters and an empty value keep it shown.
    const std::pair<const char*, bool> cases[] = {
        {"", true},   {"0", true},  {"abc", true}, {"01", true},  {"-1", true},
        {"1", false}, {"2", false}, {"10", false}, {"9x", false},
    };
    for (const auto& [value, wanted] : cases) {
        storeNotice(QString::fromLatin1(value));
        EXPECT_EQ(core::noticeWanted(state.context.settingsFile()), wanted) << value;
    }
}

TEST_F(ImportantNoticeTest, ClosingStopsOnlyByStopActionAndATickedBoxSwitchesItOff) {
    struct Case {
        NoticeClose how;
        bool showNoMore;
        bool stops;
    };
    const Case cases[] = {
        {NoticeClose::Ok, false, false},        {NoticeClose::Ok, true, false},
        {NoticeClose::StopAction, false, true}, {NoticeClose::StopAction, true, true},
        {NoticeClose::CloseBox, false, false},  {NoticeClose::CloseBox, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.how) << c.showNoMore);
        // Removing the file each round keeps a "1" stored by the previous case from deciding this
        // one.
        QFile::remove(state.context.settingsFile());
        core::RecordingEventLog log;
        core::ActionRun backup(log);
        // The backup run is held by a RunningAction for the whole case; stopRequested then tells
        // whether closing the notice asked it to stop.
        const core::RunningAction running(backup);
        core::closeImportantNotice(state.context, c.how, c.showNoMore);
        EXPECT_EQ(backup.stopRequested(), c.stops);
        // An unticked box writes nothing at all, not "0": the key stays absent.
        EXPECT_EQ(storedNotice(), c.showNoMore ? std::optional(QStringLiteral("1")) : std::nullopt);
        EXPECT_EQ(core::noticeWanted(state.context.settingsFile()), !c.showNoMore);
    }
}

TEST_F(ImportantNoticeTest, AnUntickedBoxNeverSwitchesTheNoticeOnAgain) {
    storeNotice(QStringLiteral("1"));
    // With "1" stored, closing with Ok and the box unticked must leave the "1" in place.
    core::closeImportantNotice(state.context, NoticeClose::Ok, false);
    EXPECT_EQ(storedNotice(), QStringLiteral("1"));
}

} // namespace
