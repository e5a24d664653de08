// The restore tree of a large backup index: the index text of a photo and video library
// (folders by year and event, four file types, split files with their pieces) loaded as
// the index search loads it, the tree built from it, then shown in the tree view, expanded,
// ticked whole and searched to its last row. Prints the time of each phase and the
// process's peak memory (the index text and the tree together, as while the tree is built).
//
//   restore_tree_bench [lines]   (default 1000000; QT_QPA_PLATFORM=offscreen runs headless)

#include "bench/restore/QuietRestoreHosts.h"
#include "core/actionlists/ActionGrids.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/interfaces/DriveServices.h"
#include "core/records/DiscRecords.h"
#include "core/system/EventPump.h"
#include "core/system/FolderPicker.h"
#include "core/system/MessagePrompt.h"
#include "core/testing/CountingCompletionSound.h"
#include "core/testing/FakeClock.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "drives/DiscPrompt.h"
#include "drives/testing/FakeEngine.h"
#include "restore/FindNameForm.h"
#include "restore/IndexChooserPrompt.h"
#include "restore/JobNameBox.h"
#include "restore/ReplacePrompt.h"
#include "restore/RestorePageModel.h"
#include "restore/ui/RestoreTreeModel.h"
#include "restore/ui/RestoreTreeView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

using namespace restorebench;

struct NoMessages final : core::MessagePrompt {
    core::MessageAnswer ask(const core::MessageRequest&) override {
        return core::MessageAnswer::Ok;
    }
};
struct CountingPump final : core::EventPump {
    void processEvents() override {
        ++passes;
        QCoreApplication::processEvents();
    }
    void waitFor(std::chrono::milliseconds) override {}
    int passes = 0;
};

long peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Appends the index lines: a header, then year folders, event folders and their files; every
// 10,000th file is a large video split into three pieces.
void fillIndex(restore::IndexTable& index, int lines) {
    const QString stamp = QStringLiteral("20190612153000");
    const auto add = [&index](const QStringList& fields) {
        index.appendLine(fields.join(u'\t'));
    };
    add({"VORKAN2.0", "Photo library", QString::number(lines), "0", "0", stamp, "0", "0",
         QString::number(lines), "40"});
    static const char* const kTypes[] = {".JPG", ".CR2", ".MOV", ".xmp"};
    int written = 1;
    int file = 0;
    for (int year = 2000; written < lines; ++year) {
        const QString yearFolder = QStringLiteral("Pictures\\%1\\").arg(year);
        add({"1", yearFolder, "", "0", "1", stamp, "0", "0", "0", "1"});
        ++written;
        for (int event = 0; event < 100 && written < lines; ++event) {
            const QString eventFolder =
                yearFolder + QStringLiteral("Event %1\\").arg(event, 3, 10, QLatin1Char('0'));
            const QString disc = QString::number(written * 40 / lines + 1);
            add({"2", eventFolder, "", "0", "1", stamp, "0", "0", "0", disc});
            ++written;
            for (int i = 0; i < 500 && written < lines; ++i, ++file) {
                const QString name =
                    eventFolder + QStringLiteral("IMG_%1").arg(file, 6, 10, QLatin1Char('0'));
                if (file % 10000 == 9999 && written + 4 <= lines) {
                    add({"2", name + ".MOV\\", "", "3000000000", "3", stamp, "3", disc, disc,
                         disc});
                    for (int p = 1; p <= 3; ++p)
                        add({"2",
                             name + ".MOV\\" +
                                 QStringLiteral("IMG_%1.MOV.%2")
                                     .arg(file)
                                     .arg(p, 3, 10, QLatin1Char('0')),
                             "", "1000000000", "4", stamp, QString::number(p), "1", "1000000000",
                             disc});
                    written += 4;
                    continue;
                }
                add({"2", name + QLatin1String(kTypes[file % 4]), "",
                     QString::number(1000000 + file % 7919), "2",
                     QStringLiteral("201906%1%2")
                         .arg(10 + file % 20)
                         .arg(file % 1000000, 6, 10, QLatin1Char('0')),
                     "0", "0", "0", disc});
                ++written;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QApplication app(argc, argv);
    NoMessages prompt;
    CountingPump pump;
    QuietRestorePage quiet(prompt, pump);
    restore::RestorePageModel& page = quiet.page;
    restore::ui::RestoreTreeView view(page);
    view.resize(900, 600);
    view.show();

    QElapsedTimer timer;
    timer.start();
    fillIndex(page.indexTable(), lines);
    const double loading = seconds(timer);
    const long loadedMiB = peakMiB();

    timer.restart();
    page.buildRestoreTree();
    QCoreApplication::processEvents();
    const double building = seconds(timer);
    const long builtMiB = peakMiB();

    timer.restart();
    view.expandAll();
    QCoreApplication::processEvents();
    const double expanding = seconds(timer);

    timer.restart();
    page.selectAllRestoreItems();
    QCoreApplication::processEvents();
    const double ticking = seconds(timer);

    timer.restart();
    const bool found = page.findText(page.tree().row(page.tree().rowCount()).name(), 1);
    QCoreApplication::processEvents();
    const double finding = seconds(timer);

    std::printf("index of %d lines loaded: %.2f s, peak %ld MiB\n", lines, loading, loadedMiB);
    std::printf("tree of %d rows built and shown: %.2f s (%d progress steps), peak %ld MiB\n",
                page.tree().rowCount(), building, pump.passes, builtMiB);
    std::printf("expanded: %.2f s; all ticked: %.2f s (%d files); last row found: %.2f s%s\n",
                expanding, ticking, page.tree().totals.selectedFileCount, finding,
                found ? "" : " (not found)");
    std::printf("peak memory at the end: %ld MiB\n", peakMiB());
    return found ? 0 : 1;
}
