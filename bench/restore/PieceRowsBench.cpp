// The piece rows of a restore on a large index: a photo and video library with split files
// spread through it, every row ticked, the piece rows collected below each split file and
// removed again, as a restore does at its start and at its end. Timed with the tree shown in
// its view and fully expanded, and with no view at all (the floor), side by side; prints both
// and their ratio. As in the program, a window is shown before the index is loaded.
//
//   restore_piece_rows_bench [rows] [split files]   (default 400000 400; on a display, or
//                                                    with QT_QPA_PLATFORM=offscreen)

#include "PageFixture.h"

#include "core/program/ActionRun.h"
#include "restore/RestoreTree.h"
#include "restore/ui/RestoreTreeModel.h"
#include "restore/ui/RestoreTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPiecesPerSplitFile = 3;

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Year folders of 100 event folders of up to 500 files; every (rows / splitFiles)th row a
// video split over three discs.
restoretest::IndexLines photoLibrary(int rows, int splitFiles) {
    restoretest::IndexLines lines;
    const int splitEvery = std::max(rows / std::max(splitFiles, 1), 1);
    int written = 0;
    int splits = 0;
    int file = 0;
    for (int year = 2000; written < rows; ++year) {
        const QString yearFolder = QStringLiteral("Pictures\\%1\\").arg(year);
        lines.folder(yearFolder);
        ++written;
        for (int event = 0; event < 100 && written < rows; ++event) {
            const QString eventFolder =
                yearFolder + QStringLiteral("Event %1\\").arg(event, 3, 10, QLatin1Char('0'));
            lines.folder(eventFolder);
            ++written;
            for (int i = 0; i < 500 && written < rows; ++i, ++file, ++written) {
                const QString name =
                    eventFolder + QStringLiteral("IMG_%1").arg(file, 6, 10, QLatin1Char('0'));
                if (splits < splitFiles && written % splitEvery == splitEvery - 1) {
                    const int disc = 1 + splits % 30;
                    lines.split(name + QStringLiteral(".MOV\\"), 3000000000,
                                {disc, disc + 1, disc + 2});
                    ++splits;
                } else {
                    lines.file(name + QStringLiteral(".JPG"), 1000000 + file % 7919);
                }
            }
        }
    }
    return lines;
}

struct Timing {
    double collecting = 0;
    double removing = 0;
    bool sound = true; // every piece row went in and came out again
};

// Collects and removes the piece rows; with the view, the time includes its layout after each.
Timing measure(const restoretest::IndexLines& lines, int splitFiles, bool withView) {
    auto fixture = std::make_unique<restoretest::PageFixture>();
    restore::RestorePageModel& page = fixture->page;
    fixture->load(lines);
    page.selectAllRestoreItems();
    std::unique_ptr<restore::ui::RestoreTreeView> view;
    if (withView) {
        view = std::make_unique<restore::ui::RestoreTreeView>(page);
        view->resize(900, 600);
        view->show();
        view->expandAll();
        view->setCurrentIndex(view->treeModel().indexOfRow(page.tree().rowCount()));
        QCoreApplication::processEvents();
    }
    const int rows = page.tree().rowCount();
    Timing timing;
    QElapsedTimer timer;
    timer.start();
    core::ActionRun run(fixture->eventLog);
    page.restoreAction().neededRestoreDiscs(run);
    QCoreApplication::processEvents();
    timing.collecting = seconds(timer);
    timing.sound = page.tree().rowCount() == rows + splitFiles * kPiecesPerSplitFile;

    timer.restart();
    page.restoreAction().removePieceRows();
    QCoreApplication::processEvents();
    timing.removing = seconds(timer);
    timing.sound = timing.sound && page.tree().rowCount() == rows;
    return timing;
}

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 400000;
    const int splitFiles = argc > 2 ? std::atoi(argv[2]) : 400;
    QApplication app(argc, argv);
    // The program's window is up before any index is loaded, and so is one here: what the
    // platform does once, when a process shows its first window, is not timed with the tree.
    // (On a display without a session bus, D-Bus is started then by a fork of the process,
    // after which each page the process writes faults once more.)
    QWidget firstWindow;
    firstWindow.resize(200, 100);
    firstWindow.show();
    QElapsedTimer exposing;
    exposing.start();
    while (!firstWindow.windowHandle()->isExposed() && exposing.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    const restoretest::IndexLines lines = photoLibrary(rows, splitFiles);

    const Timing floor = measure(lines, splitFiles, false);
    const Timing shown = measure(lines, splitFiles, true);
    const double floorTotal = floor.collecting + floor.removing;
    const double shownTotal = shown.collecting + shown.removing;
    std::printf("%d rows, %d split files of %d pieces, all ticked\n", rows, splitFiles,
                kPiecesPerSplitFile);
    std::printf("no view:             collect %.3f s, remove %.3f s\n", floor.collecting,
                floor.removing);
    std::printf("shown and expanded:  collect %.3f s, remove %.3f s\n", shown.collecting,
                shown.removing);
    std::printf("ratio: %.2f (collect %.2f, remove %.2f; goal at most 2)\n",
                shownTotal / std::max(floorTotal, 1e-9),
                shown.collecting / std::max(floor.collecting, 1e-9),
                shown.removing / std::max(floor.removing, 1e-9));
    if (!floor.sound || !shown.sound) {
        std::printf("piece rows were not all inserted and removed\n");
        return 1;
    }
    return 0;
}
