// The event log of a long action: a million lines written one by one through
// logEvent into a shown event grid, each line selected, scrolled into view and
// followed by a pass of the event loop, as the drivers write them. Prints the time per
// phase, the memory the process gained, and an export of the whole grid.
//
//   event_log_bench [lines]     (default 1000000; QT_QPA_PLATFORM=offscreen runs headless)

#include "core/actionlists/ActionEventLog.h"
#include "core/actionlists/ActionGrids.h"
#include "core/grids/GridExport.h"
#include "core/program/ShellState.h"
#include "core/system/Clock.h"
#include "core/system/QtEventPump.h"
#include "core/ui/GridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication app(argc, argv);
    core::ShellState shell;
    core::ActionGrids grids;
    core::SystemClock clock;
    core::QtEventPump pump;
    core::ActionEventLog log(shell, grids, clock, pump);
    core::GridView view(grids.events(core::ActionPage::Backup));
    view.resize(900, 600);
    view.show();

    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < lines; ++n) {
        shell.driveInUse = n % 3 == 0;
        log.logEvent({n % 10 == 0 ? core::EventSeverity::Error : core::EventSeverity::Plain,
                      QStringLiteral("Copying file %1 of the plan to disc %2: "
                                     "/home/user/Pictures/2024/IMG_%1.JPG")
                          .arg(n)
                          .arg(n / 100000 + 1)});
    }
    const double writing = seconds(timer);
    const long grown = residentKiB() - before;

    QTemporaryDir dir;
    timer.restart();
    QString error;
    const bool exported =
        core::GridExport::write(grids.events(core::ActionPage::Backup), 0,
                                dir.filePath(QStringLiteral("events.txt")), error);
    const double exporting = seconds(timer);

    std::printf("%d lines written and shown: %.2f s (%.1f us per line), memory +%ld MiB\n", lines,
                writing, writing * 1e6 / lines, grown / 1024);
    std::printf("export of the grid: %.2f s, %lld bytes%s\n", exporting,
                static_cast<long long>(QFile(dir.filePath(QStringLiteral("events.txt"))).size()),
                exported ? "" : " (failed)");
    return exported ? 0 : 1;
}
