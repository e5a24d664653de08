/*
 * Drives the job options editor through its setters and checks what the edited job then holds.
 * Each setter passes the value through the option rules, stores it in the job's options, and may
 * mark the job changed, hide its estimate indicator or ask the drive double to check the recorders
 * for a DVD type. Table cases build a fresh job and editor per row so earlier rows leave no state;
 * the other tests use the fixture's job, editor, gate and drives.
 */
#include "JobTestFixture.h"

#include "job/JobOptionRules.h"

#include <functional>

namespace job {
namespace {

class JobOptionsEditorTest : public JobTest {};

// One user action on a control and what the control then shows.
struct ControlCase {
    const char* what;
    std::function<void(JobOptionsEditor&)> setup;
    std::function<void(JobOptionsEditor&)> act;
    std::function<QString(const JobOptions&)> shown;
    const char* expected;
};

// Ticking the date box turns a day count of 0 into 90 but keeps any other count, unticking sets 0,
// typed day text is read like dayBoxValue even while unticked, an emptied include box falls back
// to *, and an exclude text of * is emptied only when the box loses focus.
TEST_F(JobOptionsEditorTest, FilterTextAndDayBoxRules) {
    const auto day = [](const JobOptions& o) {
        return QString::number(o.dateFilterDays);
    };
    const auto include = [](const JobOptions& o) {
        return o.includeFilter;
    };
    const auto exclude = [](const JobOptions& o) {
        return o.excludeFilter;
    };
    const auto nothing = [](JobOptionsEditor&) {
    };
    const std::vector<ControlCase> cases = {
        {"ticking the date box at 0 shows 90", nothing,
         [](JobOptionsEditor& e) { e.setDateFilter(true); }, day, "90"},
        {"ticking keeps a day count that is not 0",
         [](JobOptionsEditor& e) { e.setDayText(QStringLiteral("30")); },
         [](JobOptionsEditor& e) { e.setDateFilter(true); }, day, "30"},
        {"unticking shows 0", [](JobOptionsEditor& e) { e.setDateFilter(true); },
         [](JobOptionsEditor& e) { e.setDateFilter(false); }, day, "0"},
        {"typing 45x leaves 45", [](JobOptionsEditor& e) { e.setDateFilter(true); },
         [](JobOptionsEditor& e) { e.setDayText(QStringLiteral("45x")); }, day, "45"},
        {"a minus sign alone leaves 0", [](JobOptionsEditor& e) { e.setDateFilter(true); },
         [](JobOptionsEditor& e) { e.setDayText(QStringLiteral("-")); }, day, "0"},
        {"7.9 becomes 7", nothing, [](JobOptionsEditor& e) { e.setDayText(QStringLiteral("7.9")); },
         day, "7"},
        {"an emptied day box shows 0",
         [](JobOptionsEditor& e) { e.setDayText(QStringLiteral("12")); },
         [](JobOptionsEditor& e) { e.setDayText(QString()); }, day, "0"},
        {"clearing the include box leaves *",
         [](JobOptionsEditor& e) { e.setIncludeFilter(QStringLiteral("*.doc")); },
         [](JobOptionsEditor& e) { e.setIncludeFilter(QString()); }, include, "*"},
        {"an include text is kept as typed", nothing,
         [](JobOptionsEditor& e) { e.setIncludeFilter(QStringLiteral("*.doc;*.xls")); }, include,
         "*.doc;*.xls"},
        {"an exclude text * stays while the box has the focus", nothing,
         [](JobOptionsEditor& e) { e.setExcludeFilter(QStringLiteral("*")); }, exclude, "*"},
        {"an exclude text * becomes empty when the box loses the focus",
         [](JobOptionsEditor& e) { e.setExcludeFilter(QStringLiteral("*")); },
         [](JobOptionsEditor& e) { e.excludeFilterFocusLost(); }, exclude, ""},
        {"another exclude text stays when the box loses the focus",
         [](JobOptionsEditor& e) { e.setExcludeFilter(QStringLiteral("*.tmp")); },
         [](JobOptionsEditor& e) { e.excludeFilterFocusLost(); }, exclude, "*.tmp"},
        {"an empty exclude text stays empty", nothing,
         [](JobOptionsEditor& e) { e.setExcludeFilter(QString()); }, exclude, ""},
    };
    // Every row gets its own job and editor, while gate and drives are the fixture's shared ones.
    for (const ControlCase& c : cases) {
        BackupJob fresh;
        JobOptionsEditor e(fresh, gate, drives);
        c.setup(e);
        c.act(e);
        EXPECT_EQ(c.shown(fresh.options()), QString::fromUtf8(c.expected)) << c.what;
    }
}

// The same limits as cutFilterText apply on every change: 300 ASCII letters keep 260, and 100
// three-byte euro signs keep 86.
TEST_F(JobOptionsEditorTest, FilterTextsAreCutWhenTheyChange) {
    editor.setIncludeFilter(QString(300, u'i'));
    editor.setExcludeFilter(QString(100, QChar(0x20AC)));
    EXPECT_EQ(job.options().includeFilter, QString(260, u'i'));
    EXPECT_EQ(job.options().excludeFilter, QString(86, QChar(0x20AC)));
}

// Which changes mark the job changed, and which of them also hide the estimate.
struct MarkCase {
    const char* what;
    std::function<void(JobOptionsEditor&)> change;
    bool hidesEstimate;
};

// Every change marks the job changed; the rows with hidesEstimate true, from backup type down to
// split and span, also hide the estimate indicator, and the naming and media rows leave it shown.
TEST_F(JobOptionsEditorTest, EveryChangeMarksTheJobAndSomeHideTheEstimate) {
    const std::vector<MarkCase> cases = {
        {"job name", [](JobOptionsEditor& e) { e.setJobName(QStringLiteral("Weekly")); }, false},
        {"erase", [](JobOptionsEditor& e) { e.setAutoErase(true); }, false},
        {"finalize", [](JobOptionsEditor& e) { e.setFinalizeDisc(true); }, false},
        {"skip errors", [](JobOptionsEditor& e) { e.setSkipError(false); }, false},
        {"file system", [](JobOptionsEditor& e) { e.setFileSystem(FileSystemChoice::Udf150); },
         false},
        {"file size", [](JobOptionsEditor& e) { e.setFileSizeIndex(7); }, false},
        {"disc space", [](JobOptionsEditor& e) { e.setDiscSizeIndex(1); }, false},
        {"disc type", [](JobOptionsEditor& e) { e.setDiscType(DiscType::Cd700); }, false},
        {"backup type", [](JobOptionsEditor& e) { e.setBackupType(BackupType::Differential); },
         true},
        {"index box", [](JobOptionsEditor& e) { e.setBurnBackupIndex(false); }, true},
        {"restore-kit box", [](JobOptionsEditor& e) { e.setBurnMendloft(true); }, true},
        {"include filter", [](JobOptionsEditor& e) { e.setIncludeFilter(QStringLiteral("*.doc")); },
         true},
        {"exclude filter", [](JobOptionsEditor& e) { e.setExcludeFilter(QStringLiteral("*.tmp")); },
         true},
        {"date box", [](JobOptionsEditor& e) { e.setDateFilter(true); }, true},
        {"day count", [](JobOptionsEditor& e) { e.setDayText(QStringLiteral("3")); }, true},
        {"attribute", [](JobOptionsEditor& e) { e.setAttribute(FileAttribute::Hidden, false); },
         true},
        {"split and span", [](JobOptionsEditor& e) { e.setSplitAndSpan(true); }, true},
    };
    for (const MarkCase& c : cases) {
        BackupJob fresh;
        JobOptionsEditor e(fresh, gate, drives);
        // The indicator is shown first so that a change which hides it can be told apart from one
        // that leaves it.
        fresh.showEstimateIndicator(true);
        c.change(e);
        EXPECT_TRUE(fresh.jobChanged()) << c.what;
        EXPECT_EQ(fresh.estimateIndicatorShown(), !c.hidesEstimate) << c.what;
    }
}

// Each value here equals the default job's own, so the setters must see no difference: the job
// stays unchanged, the indicator stays shown and reselecting Dvd47 does not check the recorders.
TEST_F(JobOptionsEditorTest, SettingAControlToItsOwnValueChangesNothing) {
    job.showEstimateIndicator(true);
    editor.setBackupType(BackupType::Full);
    editor.setIncludeFilter(QStringLiteral("*"));
    editor.setDayText(QStringLiteral("0"));
    editor.setAttribute(FileAttribute::ReadOnly, true);
    editor.setDiscType(DiscType::Dvd47);
    EXPECT_FALSE(job.jobChanged());
    EXPECT_TRUE(job.estimateIndicatorShown());
    EXPECT_TRUE(drives.calls.empty());
}

// An empty include text differs from the stored * and so counts as a change, even though the rule
// then stores * again.
TEST_F(JobOptionsEditorTest, ClearingTheIncludeBoxIsAChangeEvenThoughItShowsStarAgain) {
    editor.setIncludeFilter(QString());
    EXPECT_EQ(job.options().includeFilter, QStringLiteral("*"));
    EXPECT_TRUE(job.jobChanged());
}

// The codes passed to the recorder check, 2 for DvdPlusRDl and 1 for Dvd47, match the disc codes
// of the option string; the CD choice triggers no check.
TEST_F(JobOptionsEditorTest, OnlyDvdTypesHaveTheRecordersChecked) {
    editor.setDiscType(DiscType::Cd700);
    EXPECT_TRUE(drives.calls.empty());
    editor.setDiscType(DiscType::DvdPlusRDl);
    ASSERT_EQ(drives.calls.size(), 1u);
    EXPECT_EQ(drives.calls[0].discType, 2);
    EXPECT_FALSE(drives.calls[0].modalDialogOpen);
    editor.setDiscType(DiscType::Dvd47);
    ASSERT_EQ(drives.calls.size(), 2u);
    EXPECT_EQ(drives.calls[1].discType, 1);
}

// The check result does not veto the choice: with recorders that cannot write DVDs, the DVD type
// is still stored.
TEST_F(JobOptionsEditorTest, TheRecordersCheckKeepsTheChoiceWhenTheyCannotWriteIt) {
    drives.canWriteDvd = false;
    editor.setDiscType(DiscType::Cd700);
    editor.setDiscType(DiscType::DvdPlusRDl);
    EXPECT_EQ(job.options().discType, DiscType::DvdPlusRDl);
}

// With a modal dialog open the disc type is stored, but there is no recorder check and the job is
// not marked changed.
TEST_F(JobOptionsEditorTest, WhileAModalDialogIsOpenTheDiscTypeChangesQuietly) {
    gate.modalDialogOpen = true;
    editor.setDiscType(DiscType::DvdPlusRDl);
    EXPECT_EQ(job.options().discType, DiscType::DvdPlusRDl);
    EXPECT_TRUE(drives.calls.empty());
    EXPECT_FALSE(job.jobChanged());
}

// applyAll must route every field to the job, so a wanted set that departs from the defaults in
// many options compares equal afterwards.
TEST_F(JobOptionsEditorTest, ApplyAllSetsEveryOption) {
    JobOptions wanted;
    wanted.jobName = QStringLiteral("Photos");
    wanted.discType = DiscType::DvdPlusRDl;
    wanted.backupType = BackupType::Differential;
    wanted.burnBackupIndex = false;
    wanted.burnMendloft = true;
    wanted.autoErase = true;
    wanted.finalizeDisc = true;
    wanted.skipError = false;
    wanted.fileSystem = FileSystemChoice::Udf150;
    wanted.includeFilter = QStringLiteral("*.jpg");
    wanted.excludeFilter = QStringLiteral("*.tmp");
    wanted.dateFilter = true;
    wanted.dateFilterDays = 30;
    wanted.attributes = {false, true, false, true};
    wanted.splitAndSpan = true;
    wanted.fileSizeIndex = 9;
    wanted.discSizeIndex = 0;
    editor.applyAll(wanted);
    EXPECT_EQ(job.options(), wanted);
}

} // namespace
} // namespace job
