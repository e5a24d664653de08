// The add-data window offscreen: its title and stacking by purpose, one run of its procedure,
// Stop as the only way out early, and progress lines let through every 20 to 30 ms.

#include "job/ui/AddFilesWindow.h"
#include "core/program/ActionRun.h"
#include "core/system/QtEventPump.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace job::ui {
namespace {

using Clock = std::chrono::steady_clock;

// Opens the window over the shared action run, the scripted prompt and either the given pump or
// the Qt one. exec blocks until the window closes itself, and `current` points at it only while it
// runs, so procedures can inspect it.
class AddFilesWindowTest : public ::testing::Test {
public:
    // Opens the window for `purpose` over the procedure and returns once it closed itself.
    void run(AddFilesPurpose purpose, AddFilesWindow::Procedure procedure,
             core::EventPump* pump = nullptr) {
        AddFilesWindow window(purpose, actionRun, prompt, pump ? *pump : qtPump,
                              std::move(procedure));
        // current is cleared after exec because the window is a local that is destroyed on return.
        current = &window;
        window.exec();
        current = nullptr;
    }

    core::RecordingEventLog log;
    // actionRun records into log, so log must stay declared first.
    core::ActionRun actionRun{log};
    core::ScriptedMessagePrompt prompt;
    core::QtEventPump qtPump;
    AddFilesWindow* current = nullptr;
};

TEST_F(AddFilesWindowTest, EachPurposeHasItsTitleAndRunsItsProcedureOnce) {
    struct Case {
        AddFilesPurpose purpose;
        const char* title;
        bool onTop;
    };
    const Case cases[] = {{AddFilesPurpose::AddItems, "Add Backup Data", true},
                          {AddFilesPurpose::Estimate, "Estimate Disc Required", false},
                          {AddFilesPurpose::Collect, "Collect Information", false}};
    for (const Case& c : cases) {
        int runs = 0;
        // A stop requested before the window opens must not reach the procedure: inside it,
        // stopRequested is false.
        actionRun.requestStop(); // left from before: the window starts afresh
        run(c.purpose, [&](PlanProgress&) {
            ++runs;
            EXPECT_EQ(current->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(current->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
            EXPECT_FALSE(current->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_TRUE(current->isVisible());
            EXPECT_TRUE(current->stopButton()->isEnabled());
            EXPECT_FALSE(actionRun.stopRequested());
            // finishStep with Succeeded is what lets the window close itself after the procedure
            // returns.
            actionRun.finishStep(core::StepEnd::Succeeded);
        });
        EXPECT_EQ(runs, 1) << c.title;
    }
}

TEST_F(AddFilesWindowTest, OnlyStopEndsTheWindowEarly) {
    bool stillOpen = false;
    run(AddFilesPurpose::Estimate, [&](PlanProgress& progress) {
        // The title bar's close and Escape are refused while the work runs.
        current->close();
        QTest::keyClick(current, Qt::Key_Escape);
        stillOpen = current->isVisible();
        // The timer can only fire because letEventsThrough processes events, so the loop spins
        // until the Stop click lands.
        QTimer::singleShot(50, current->stopButton(), &QPushButton::click);
        while (!actionRun.stopRequested())
            progress.letEventsThrough();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(actionRun.stopRequested());
    // Stop ends the window without the step being marked done.
    EXPECT_FALSE(actionRun.step().done);
}

TEST_F(AddFilesWindowTest, AProcedureThatNeverSaysDoneWaitsForStop) {
    const auto start = Clock::now();
    // The procedure returns at once without finishing its step. The window keeps running until the
    // timed Stop click, so at least 40 ms pass.
    run(AddFilesPurpose::Estimate,
        [&](PlanProgress&) { QTimer::singleShot(40, current->stopButton(), &QPushButton::click); });
    EXPECT_TRUE(actionRun.stopRequested());
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
}

TEST_F(AddFilesWindowTest, EventsPassNoMoreOftenThanEveryTwentyMilliseconds) {
    // Counts the passes the window actually lets through, while the procedure calls
    // letEventsThrough in a tight loop for 200 ms.
    core::ScriptedEventPump counting;
    long calls = 0;
    Clock::duration spent{};
    run(
        AddFilesPurpose::Collect,
        [&](PlanProgress& progress) {
            const auto start = Clock::now();
            progress.setPhase("Sorting and calculating...");
            progress.setItem("/data/one");
            while (Clock::now() - start < std::chrono::milliseconds(200)) {
                progress.letEventsThrough();
                ++calls;
            }
            spent = Clock::now() - start;
            EXPECT_EQ(current->findChild<QLabel*>(QStringLiteral("MsgGridPhase"))->text(),
                      QStringLiteral("Sorting and calculating..."));
            EXPECT_EQ(current->findChild<QLabel*>(QStringLiteral("MsgGridItem"))->text(),
                      QStringLiteral("/data/one"));
            actionRun.finishStep(core::StepEnd::Succeeded);
        },
        &counting);
    // The first call passes at once; after that one pass per full 20 ms at the most.
    const long slices = std::chrono::duration_cast<std::chrono::milliseconds>(spent).count() / 20;
    EXPECT_GT(calls, 1000);
    EXPECT_GE(counting.passes(), 2);
    EXPECT_LE(counting.passes(), slices + 1);
}

TEST_F(AddFilesWindowTest, UnsupportedNamesAreAskedAboutWithOkAndCancel) {
    // The answers are used in order: Ok makes ignoreUnsupportedName return true, and Cancel makes
    // it return false.
    prompt.answerNext(core::MessageAnswer::Ok);
    prompt.answerNext(core::MessageAnswer::Cancel);
    std::vector<bool> answers;
    run(AddFilesPurpose::Estimate, [&](PlanProgress& progress) {
        answers.push_back(progress.ignoreUnsupportedName("/data/a\\b"));
        answers.push_back(progress.ignoreUnsupportedName("/data/c"));
        actionRun.finishStep(core::StepEnd::Succeeded);
    });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    ASSERT_EQ(prompt.requests().size(), 2u);
    // The prompt text is a fixed sentence followed by the path on its own line. Only the first
    // request's fields are checked here.
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Item name contains unsupported unicode character. It will be "
                             "excluded.\n/data/a\\b"));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Unsupported Format"));
    EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::OkCancel);
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
}

} // namespace
} // namespace job::ui
