/*
 * Runs the kit's restore inside one test process and gathers what it showed into a KitRestoreRun.
 * `writeKitSettings` writes the device settings file that `restoreWithKit` then checks against.
 * `restoreWithKit` starts a RunningKit and queues handlers for the device dialog, the load-disc
 * dialogs and the message boxes. It drives the restore from the after-device-settings callback
 * while the event loop runs. Once the loop returns, it reads the output grid, the error grid and
 * the last events.
 */
#include "KitRestore.h"

#include "tests/mendloft/RunningKit.h"
#include "tests/restore/DiscImageLoading.h"

#include "core/grids/RestoreErrorGrid.h"
#include "core/records/OutputGrid.h"
#include "drives/ui/DeviceDialog.h"
#include "drives/ui/LoadDiscDialog.h"
#include "restore/ui/RestoreIndexPanel.h"
#include "shell/ui/ActionPageView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace roadtest {

namespace fs = std::filesystem;

namespace {

// The restore of 1.4 GB under the sanitizers on a slow machine.
constexpr int kRestoreTimeoutMs = 15 * 60 * 1000;

} // namespace

void writeKitSettings(const QString& settingsFile) {
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The checks in restoreWithKit expect dvcType=1 to appear as deviceMode 1, and the two names
    // to appear as the drives "E:F:".
    file.write("[Devices]\ndvcType=1\ndvcM_Name1=E\ndvcM_Name2=F\ndvcM_ErrorMax=1\n"
               "dvcM_Eject=1\ndvcM_SkipEjectFirst=0\n");
}

KitRestoreRun restoreWithKit(const QString& runtimeFolder, const fs::path& emulatorFolder,
                             const BurntSet& set, const fs::path& target, DiscLoading load) {
    fs::create_directories(target);
    // The default loader captures `set` and `emulatorFolder` by reference, which only holds while
    // this call runs; `set.images.at` throws for a disc that has no image.
    if (!load)
        load = [&](char letter, int disc) {
            restoretest::loadDiscImage(*emu::Emulator(emulatorFolder).open(letter),
                                       set.images.at(disc).string());
        };

    KitRestoreRun out;
    kittest::RunningKit run(runtimeFolder);
    // The device settings as Mendloft.dat gives them: OK.
    vorkan2test::NextDialog devices(
        [](QDialog& dialog) { static_cast<drives::ui::DeviceDialog&>(dialog).okButton()->click(); },
        vorkan2test::driveListsFilled);

    // The user of the load-disc dialog: the discs it names into E and F, in their order, then OK.
    vorkan2test::LoadDiscPrompts user([&](int number, drives::ui::LoadDiscDialog& dialog) {
        const QString prompt = dialog.promptLabel()->text();
        static const QRegularExpression label(QStringLiteral("Backup #(\\d+)"));
        std::vector<int> discs;
        for (const QRegularExpressionMatch& match : label.globalMatch(prompt))
            discs.push_back(match.captured(1).toInt());
        // A prompt that names no "Backup #n", or a `number` beyond the set's disc count, gets
        // Stop, so the restore ends instead of waiting on a disc that was never burnt.
        if (discs.empty() || number > set.discs) {
            ADD_FAILURE() << "an unexpected prompt: " << prompt.toStdString();
            dialog.stopButton()->click();
            return;
        }
        // Only two drives exist: "Backup #2 … Backup #3" puts disc 2 into E and disc 3 into F, and
        // any third disc named is ignored.
        for (std::size_t at = 0; at < discs.size() && at < 2; ++at)
            load("EF"[at], discs[at]);
        dialog.okButton()->click();
    });

    vorkan2test::MessageBoxAnswers answers;
    // The single scripted Yes answers the question about restoring every item.
    answers.script = {QMessageBox::Yes}; // restore every item
    run.afterDeviceSettings(devices, [&] {
        EXPECT_EQ(run.context.devices().deviceMode, 1);
        EXPECT_EQ(run.recorderSets().inUse.drives(), QStringLiteral("E:F:"));
        load('E', 1);
        restore::RestorePageModel& page = run.kit->restorePage();
        page.setRestoreTarget(QString::fromStdString(target.string()));
        run.kit->restoreSteps()
            .panel()
            ->button(restore::ui::RestoreIndexPanel::Button::ReadIndex)
            ->click();
        // Reading the index is not immediate, so the code waits for tree rows; closing the window
        // on failure lets the event loop return.
        if (!vorkan2test::waitUntil([&] { return page.tree().rowCount() > 0; })) {
            ADD_FAILURE() << "the kit read no index";
            run.window().close();
            return;
        }
        shell::ui::ActionPageView* view = run.window().page();
        // The first Next reaches the ready step, whose button then reads "Res&tore"; the second
        // click starts the restore.
        view->nextButton()->click();
        EXPECT_EQ(view->nextButton()->text(), QStringLiteral("Res&tore"));
        view->nextButton()->click();
        // A stop by the user also ends the wait, so `finished` means the action came to rest, not
        // that it succeeded.
        out.finished = vorkan2test::waitUntil(
            [&] {
                const QStringList events = run.events();
                return !run.gate().actionBusy &&
                       (events.contains(QStringLiteral("Restore action finished.")) ||
                        events.contains(QStringLiteral("Action stop by user.")));
            },
            kRestoreTimeoutMs);
        run.window().close();
    });
    // The loop's limit is a minute longer than the restore wait, so the inner wait times out first
    // and closes the window.
    EXPECT_EQ(vorkan2test::runEventLoop(kRestoreTimeoutMs + 60'000), 0);

    auto* lists = run.window().actionLists();
    // Grid rows count from 1, and the dynamic_cast skips the read when the view holds some other
    // grid.
    if (const auto* output = dynamic_cast<const core::OutputGrid*>(&lists->outputView()->grid()))
        for (int row = 1; row <= output->dataRows(); ++row)
            out.outcome.notes << output->record(row).labelId + u' ' + output->record(row).note;
    if (lists->errorView())
        if (const auto* errors =
                dynamic_cast<const core::RestoreErrorGrid*>(&lists->errorView()->grid()))
            for (int row = 1; row <= errors->dataRows(); ++row)
                out.outcome.errors << errors->text(row, 3) + u'|' + errors->text(row, 4);
    const QStringList events = run.events();
    // Clamping at 0 keeps the start valid when fewer than three events exist.
    out.outcome.lastEvents = events.mid(std::max<qsizetype>(0, events.size() - 3));
    out.outcome.messages = answers.texts;
    out.prompts = user.prompts;
    return out;
}

} // namespace roadtest
