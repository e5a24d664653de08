// The disc pass every action runs, over a scripted step on the fake engine: failed discs
// counted against the maximum of each action's settings and the action ended once, a stop
// request, and the recorders that are not ready or hold a disc the step does not take.

#include "FakeDrivesRig.h"

#include "core/program/ActionRun.h"
#include "drives/DiscPass.h"
#include "drives/EngineCodes.h"

#include <gtest/gtest.h>

namespace drivestest {
namespace {

using core::ActionPage;

// Fails every disc it is given until `discs` were taken; a user puts a disc back into every
// drive before each drive's turn.
class ScriptedStep final : public drives::DiscStep {
public:
    ScriptedStep(drives::FakeEngine& engine, core::ActionRun& run) : engine_(engine), run_(run) {}

    void prepareDrive() override {
        ++prepared;
        if (prepared == stopAtPrepare)
            run_.requestStop();
        if (reload)
            for (auto& [letter, drive] : engine_.drives)
                drive.trayOpen = false;
    }
    bool takes(const core::Recorder& recorder) override { return recorder.letter != refused; }
    QString purpose() const override { return QStringLiteral(" for test"); }
    core::DiscRecord begin(const core::Recorder& /*recorder*/) override {
        core::DiscRecord record;
        record.action = QStringLiteral("Test");
        return record;
    }
    drives::DiscOutcome process(const core::Recorder& recorder, core::DiscRecord record) override {
        taken += recorder.letter;
        record.note = QStringLiteral("Error: Test.");
        if (taken.size() == stopAtDisc) {
            run_.requestStop();
            record.note = QStringLiteral("Action stop by user.");
        }
        return {record, true};
    }
    bool complete() const override { return taken.size() >= discs; }

    int discs = 6;
    int stopAtPrepare = 0;
    int stopAtDisc = 0;
    bool reload = true;
    QChar refused;
    int prepared = 0;
    QString taken;

private:
    drives::FakeEngine& engine_;
    core::ActionRun& run_;
};

class DiscPassTest : public ::testing::Test, protected FakeDrivesRig {
protected:
    DiscPassTest() {
        recorder('E', drives::media::kCdR);
        recorder('F', drives::media::kCdR);
        configure(1, {u'E', u'F'});
    }

    int run(const drives::DiscPassSettings& settings) {
        return drives::DiscPass({.shell = state.shell,
                                 .engine = engine,
                                 .eventLog = eventLog,
                                 .pump = pump,
                                 .grids = grids,
                                 .discRecords = discRecords,
                                 .clock = clock},
                                settings, step, actionRun)
            .run(state.recorders.inUse);
    }

    core::ActionRun actionRun{eventLog};
    ScriptedStep step{engine, actionRun};
};

TEST_F(DiscPassTest, FailedDiscsEndTheActionOnceAtTheMaximumOfItsSettings) {
    struct Case {
        const char* action;
        drives::DiscPassSettings settings;
        QString taken; // the drives whose discs were taken, in order
    };
    const Case cases[] = {
        {"backup, several drives", {ActionPage::Backup, 2, true, true}, "EF"},
        {"backup, autoloader", {ActionPage::Backup, 1, true, true}, "E"},
        {"backup, single drive", {ActionPage::Backup, 0, true, true}, "EFEFEF"},
        {"restore, several drives", {ActionPage::Restore, 3, false, true}, "EFE"},
        {"restore kit, autoloader", {ActionPage::Restore, 0, true, false}, "EFEFEF"},
        {"erase", {ActionPage::Erase, 0, true, true}, "EFEFEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        step.taken.clear();
        actionRun.clearFailedDiscs();
        actionRun.setStepEnd(core::StepEnd::Succeeded);
        engine.calls.clear();
        const qsizetype eventsBefore = events().size();
        const int recordsBefore = discRecords.dataRows();
        const int maximum = c.settings.maximum;

        EXPECT_EQ(run(c.settings), c.taken.size());
        EXPECT_EQ(step.taken, c.taken);
        EXPECT_EQ(actionRun.failedDiscs(), c.taken.size());
        const QStringList lines = events().mid(eventsBefore);
        EXPECT_EQ(lines.filter(QStringLiteral("*Action stop")),
                  maximum > 0 ? QStringList{"*Action stop: Disc burning error counted " +
                                            QString::number(maximum) + u'.'}
                              : QStringList{});
        EXPECT_EQ(actionRun.stepEnd(),
                  maximum > 0 ? core::StepEnd::ProgramFailed : core::StepEnd::Succeeded);
        EXPECT_FALSE(state.shell.driveInUse);
        EXPECT_EQ(grids.output(c.settings.page).dataRows(), c.taken.size());
        EXPECT_EQ(lines.count(QStringLiteral("*Error: Test.")), c.taken.size());
        EXPECT_EQ(lines.filter(QStringLiteral(" for test")).size(), c.taken.size());
        EXPECT_EQ(discRecords.dataRows() - recordsBefore,
                  c.settings.keepDiscRecords ? c.taken.size() : 0);
        EXPECT_EQ(engine.callsOf("EjectMedium").size(),
                  c.settings.eject ? static_cast<std::size_t>(c.taken.size()) : 0u);
        EXPECT_EQ(engine.callsOf("UnlockMedium").size(), static_cast<std::size_t>(c.taken.size()));
        grids.output(c.settings.page).clear();
    }
}

TEST_F(DiscPassTest, AStopRequestEndsThePassesWithoutCountingTheStoppedDisc) {
    // During the first disc: its row is written and ejected, but neither logged nor counted.
    step.stopAtDisc = 1;
    EXPECT_EQ(run({ActionPage::Backup, 1, true, true}), 1);
    EXPECT_EQ(step.taken, QStringLiteral("E"));
    EXPECT_EQ(actionRun.failedDiscs(), 0);
    EXPECT_EQ(actionRun.stepEnd(), core::StepEnd::Succeeded);
    EXPECT_EQ(outputRows(ActionPage::Backup).size(), 1);
    EXPECT_TRUE(outputRows(ActionPage::Backup).front().endsWith(u"|Action stop by user."));
    EXPECT_EQ(events().filter(QStringLiteral("Action stop")), QStringList{});
    EXPECT_EQ(engine.callsOf("EjectMedium").size(), 1u);

    // Before the second drive is looked at: no line, no row for it.
    actionRun.clearStop();
    step.taken.clear();
    step.stopAtDisc = 0;
    step.prepared = 0;
    step.stopAtPrepare = 2;
    const qsizetype eventsBefore = events().size();
    EXPECT_EQ(run({ActionPage::Erase, 0, true, true}), 1);
    EXPECT_EQ(step.taken, QStringLiteral("E"));
    EXPECT_EQ(events().mid(eventsBefore).filter(QStringLiteral("Select drive")),
              QStringList{"Select drive (E:) for test"});
    EXPECT_FALSE(state.shell.driveInUse);
}

TEST_F(DiscPassTest, RecordersNotReadyOrHoldingADiscTheStepRefusesArePassedOver) {
    recorder('G', drives::media::kCdR).identifies = false; // selected, but does not answer
    recorder('H');                                         // no disc
    recorder('I', drives::media::kCdR);                    // its disc is refused
    configure(1, {u'G', u'H', u'I', u'F'});
    step.refused = u'I';
    step.reload = false; // the discs stay out once ejected: the second pass takes none
    EXPECT_EQ(run({ActionPage::Erase, 0, true, true}), 1);
    EXPECT_EQ(step.taken, QStringLiteral("F"));
    EXPECT_EQ(events().filter(QStringLiteral("Select drive")),
              QStringList{"Select drive (F:) for test"});
    EXPECT_EQ(step.prepared, 8) << "two passes over four drives";
}

} // namespace
} // namespace drivestest
