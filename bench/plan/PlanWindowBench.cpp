// Benchmark of the planner inside the add-data window, run by hand on a release build:
//   plan_window_bench [rounds]
// Plans 999,999 synthetic entries (in-memory lister, index writer stubbed) alone, as
// plan_bench does, and through the window in collect mode on the offscreen platform (unless
// QT_QPA_PLATFORM names another), alternating, each in a fresh process. It prints the best
// time of each and their ratio; the window lets events through at most every 30 ms.

#include "Measure.h"
#include "QuietHost.h"
#include "StubIndexWriter.h"
#include "SyntheticJob.h"
#include "SyntheticLister.h"
#include "core/grids/EventLog.h"
#include "core/program/ActionRun.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "core/system/QtEventPump.h"
#include "job/CorePlanHost.h"
#include "job/plan/BackupPlanner.h"
#include "job/ui/AddFilesWindow.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kRows = 999'999;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every message is answered as its first button; none is expected.
class AnswerFirst final : public core::MessagePrompt {
public:
    core::MessageAnswer ask(const core::MessageRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
        return request.buttons == core::MessageButtons::YesNo ? core::MessageAnswer::Yes
                                                              : core::MessageAnswer::Ok;
    }
};

// The program's pump, timed: how often and how long the window let events through.
class TimedPump final : public core::EventPump {
public:
    void processEvents() override {
        const auto start = Clock::now();
        pump_.processEvents();
        spent += since(start);
        ++passes;
    }
    void waitFor(std::chrono::milliseconds slice) override { pump_.waitFor(slice); }

    double spent = 0;
    long passes = 0;

private:
    core::QtEventPump pump_;
};

std::string describe(job::PlanOutcome outcome, const job::DiscPlan& plan) {
    char text[160];
    std::snprintf(text, sizeof text, "outcome %d, %zu plan rows, %d discs",
                  static_cast<int>(outcome), plan.rows.size(), plan.DiscNR);
    return text;
}

double planAlone(std::string& note) {
    bench::QuietHost host;
    bench::SyntheticLister lister(kRows - 1);
    bench::StubIndexWriter writer(30'000'000);
    job::DiscPlan plan;
    const auto start = Clock::now();
    const job::PlanOutcome outcome =
        job::BackupPlanner(lister, writer, host.host)
            .run(bench::syntheticJob(), bench::benchSettings("/nonexistent"), job::ScanMode::Backup,
                 plan);
    const double seconds = since(start);
    note = describe(outcome, plan);
    return seconds;
}

// The window's run writes no event lines here.
class SilentEventLog final : public core::EventLog {
public:
    void logEvent(const QString&, bool) override {}
};

// The planner run inside the window; the window's lifetime (shown, run, closed) is timed.
double planInWindow(std::string& note) {
    int argc = 1;
    char name[] = "plan_window_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    AnswerFirst prompt;
    TimedPump pump;
    bench::QuietHost quiet; // events, messages, split prompt, archive attribute
    SilentEventLog report;
    core::ActionRun windowRun(report);
    job::ActionRunFlags flags(windowRun);
    bench::SyntheticLister lister(kRows - 1);
    bench::StubIndexWriter writer(30'000'000);
    job::DiscPlan plan;
    job::PlanOutcome outcome{};
    double planning = 0;
    job::ui::AddFilesWindow window(
        job::ui::AddFilesPurpose::Collect, windowRun, prompt, pump,
        [&](job::PlanProgress& progress) {
            const job::PlannerHost host{progress, flags, quiet, quiet, quiet, quiet};
            const auto start = Clock::now();
            outcome = job::BackupPlanner(lister, writer, host)
                          .run(bench::syntheticJob(), bench::benchSettings("/nonexistent"),
                               job::ScanMode::Backup, plan);
            planning = since(start);
        });
    const auto start = Clock::now();
    window.exec();
    const double seconds = since(start);
    char text[120];
    std::snprintf(text, sizeof text, ", of which planning %.3f s, events %.3f s in %ld passes",
                  planning, pump.spent, pump.passes);
    note = describe(outcome, plan) + text;
    return seconds;
}

void print(const char* what, const bench::Measurement& m) {
    std::printf("%-34s %8.3f s  %8.1f MiB peak  %s%s\n", what, m.seconds,
                static_cast<double>(m.peakKiB) / 1024.0, m.ok ? "" : "FAILED ", m.note.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::Measurement alone;
    bench::Measurement windowed;
    alone.seconds = windowed.seconds = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const bench::Measurement a = bench::measureInChild(planAlone);
        const bench::Measurement w = bench::measureInChild(planInWindow);
        if (a.ok && a.seconds < alone.seconds)
            alone = a;
        if (w.ok && w.seconds < windowed.seconds)
            windowed = w;
    }
    print("plan 999,999 entries alone", alone);
    print("plan 999,999 entries in the window", windowed);
    std::printf("%-34s %8.2f (goal: at most 1.20)\n", "ratio window / alone",
                windowed.seconds / alone.seconds);
    return 0;
}
