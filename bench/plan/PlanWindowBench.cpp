// Benchmark of the planner inside the add-data window, run by hand on a release build:
//   plan_window_bench [rounds]
// Plans 999,999 synthetic entries (in-memory lister, index writer stubbed) alone, as
// plan_bench does, and through the window in collect mode on the offscreen platform (unless
// QT_QPA_PLATFORM names another), alternating, each in a fresh process. It prints the best
// time of each and their ratio; the window lets events through every 20 to 30 ms. It also
// prints the longest time between two event passes while the planner ran (its start and end
// count as passes) and the planner functions that made the passes on either side of it.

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

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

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

// Where an event pass was asked for: the return addresses of its call.
struct PassSite {
    std::array<void*, 24> frames{};
    int depth = 0;

    void take() { depth = backtrace(frames.data(), static_cast<int>(frames.size())); }

    // The innermost planner function on the stack (the window and the pump left out).
    std::string plannerFunction() const {
        if (depth == 0)
            return "(planner start or end)";
        const std::unique_ptr<char*, decltype(&std::free)> symbols(
            backtrace_symbols(frames.data(), depth), &std::free);
        for (int i = 0; i < depth; ++i) {
            const std::string_view line = symbols.get()[i];
            const std::size_t open = line.find('(');
            const std::size_t plus = line.find('+', open);
            if (open == std::string_view::npos || plus == std::string_view::npos)
                continue;
            const std::string mangled(line.substr(open + 1, plus - open - 1));
            int status = 0;
            const std::unique_ptr<char, decltype(&std::free)> name(
                abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
            if (status != 0)
                continue;
            const std::string_view function = name.get();
            if (function.starts_with("job::") && !function.starts_with("job::ui::") &&
                !function.starts_with("job::PlannerHost::"))
                return std::string(function.substr(0, function.find('(')));
        }
        return "(not found)";
    }
};

// The program's pump, timed: how often and how long the window let events through, and the
// longest time between two passes while the planner runs.
class TimedPump final : public core::EventPump {
public:
    void processEvents() override {
        const auto start = Clock::now();
        if (planning_) {
            PassSite site;
            site.take();
            noteGap(start, site);
        }
        pump_.processEvents();
        lastPassEnd_ = Clock::now();
        const double seconds = std::chrono::duration<double>(lastPassEnd_ - start).count();
        spent += seconds;
        longestPass = std::max(longestPass, seconds);
        ++passes;
    }
    void waitFor(std::chrono::milliseconds slice) override { pump_.waitFor(slice); }

    void planStarts() {
        planning_ = true;
        lastPass_ = lastPassEnd_ = Clock::now();
        lastSite_ = PassSite{};
    }
    void planEnds() {
        noteGap(Clock::now(), PassSite{});
        planning_ = false;
    }

    double spent = 0;
    long passes = 0;
    double longestPass = 0;
    double longestGap = 0;      // from the start of a pass to the start of the next
    double longestQuietGap = 0; // from the end of a pass to the start of the next
    PassSite gapStart;
    PassSite gapEnd;

private:
    void noteGap(Clock::time_point now, const PassSite& site) {
        const double gap = std::chrono::duration<double>(now - lastPass_).count();
        longestQuietGap =
            std::max(longestQuietGap, std::chrono::duration<double>(now - lastPassEnd_).count());
        if (gap > longestGap) {
            longestGap = gap;
            gapStart = lastSite_;
            gapEnd = site;
        }
        lastPass_ = now;
        lastSite_ = site;
    }

    core::QtEventPump pump_;
    bool planning_ = false;
    Clock::time_point lastPass_;
    Clock::time_point lastPassEnd_;
    PassSite lastSite_;
};

std::string describe(job::PlanOutcome outcome, const job::DiscPlan& plan) {
    char text[160];
    std::snprintf(text, sizeof text, "outcome %d, %zu plan rows, %d discs",
                  static_cast<int>(outcome), plan.rows.size(), plan.discCount);
    return text;
}

double planAlone(std::string& note) {
    bench::QuietHost host;
    bench::SyntheticLister lister(kRows - 1);
    bench::StubIndexWriter writer(30'000'000);
    const auto start = Clock::now();
    const job::PlanResult result =
        job::BackupPlanner(lister, writer, host.host)
            .run(bench::syntheticJob(), bench::benchSettings("/nonexistent"),
                 job::ScanMode::Backup);
    const double seconds = since(start);
    note = describe(result.outcome, result.plan);
    return seconds;
}

// The window's run writes no event lines here.
class SilentEventLog final : public core::EventLog {
public:
    void logEvent(const core::EventLine&, bool) override {}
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
            pump.planStarts();
            job::PlanResult result =
                job::BackupPlanner(lister, writer, host)
                    .run(bench::syntheticJob(), bench::benchSettings("/nonexistent"),
                         job::ScanMode::Backup);
            outcome = result.outcome;
            plan = std::move(result.plan);
            windowRun.finishStep(core::StepEnd::Succeeded);
            pump.planEnds();
            planning = since(start);
        });
    const auto start = Clock::now();
    window.exec();
    const double seconds = since(start);
    char text[400];
    std::snprintf(text, sizeof text,
                  ", of which planning %.3f s, events %.3f s in %ld passes (longest %.1f ms)\n"
                  "%.1f ms (goal: at most 30), from %s to %s; after a pass ended at most %.1f ms",
                  planning, pump.spent, pump.passes, pump.longestPass * 1e3, pump.longestGap * 1e3,
                  pump.gapStart.plannerFunction().c_str(), pump.gapEnd.plannerFunction().c_str(),
                  pump.longestQuietGap * 1e3);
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
    std::vector<std::string> gaps; // the window's longest gap of each round
    for (int round = 0; round < rounds; ++round) {
        const bench::Measurement a = bench::measureInChild(planAlone);
        bench::Measurement w = bench::measureInChild(planInWindow);
        const std::size_t split = w.note.find('\n');
        gaps.push_back(split == std::string::npos ? "-" : w.note.substr(split + 1));
        w.note.resize(std::min(split, w.note.size()));
        if (a.ok && a.seconds < alone.seconds)
            alone = a;
        if (w.ok && w.seconds < windowed.seconds)
            windowed = w;
    }
    print("plan 999,999 entries alone", alone);
    print("plan 999,999 entries in the window", windowed);
    std::printf("%-34s %8.2f (goal: at most 1.20)\n", "ratio window / alone",
                windowed.seconds / alone.seconds);
    for (std::size_t round = 0; round < gaps.size(); ++round)
        std::printf("longest time between two event passes while planning, round %zu: %s\n",
                    round + 1, gaps[round].c_str());
    return 0;
}
