#pragma once
// A backup over the real engine library with emulated recorders on virtual time: the job on
// the backup page with its items in a private folder, dropped items and the planner run
// inside a stand-in of the add-data window, the archive states, the recent backups and the
// notice switched off, and the disc reader over the emulated drives, as the program installs
// it. BackupDriver holds it all for a test that outlives it; BackupRig is the fixture.

#include "EmulatedEngine.h"
#include "FakeDrivesRig.h"
#include "core/testing/ContextPaths.h"

#include "core/files/ArchiveState.h"
#include "core/interfaces/CoreDialogs.h"
#include "core/program/ActionRun.h"
#include "core/program/FlagGuard.h"
#include "core/records/RecentBackups.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "drives/BackupAction.h"
#include "emulator/MediumState.h"
#include "job/ContentsRowFill.h"
#include "job/ItemAdding.h"
#include "job/JobModule.h"
#include "job/PlanScan.h"
#include "job/plan/SplitPrompt.h"
#include "job/testing/FakeDriveCheck.h"
#include "job/testing/RecordingBackupPageHost.h"
#include "job/testing/RecordingItemAdding.h"
#include "job/testing/RecordingProgress.h"
#include "job/testing/ScriptedFileDialogs.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace drivestest {

// The add-data window: dropped paths added to the job, or the planner run, with every large
// file split unless `splitPrompt` answers. Its questions about names go to `progress`.
class PlannerWindow final : public job::ItemAdding, private job::SplitPrompt {
public:
    explicit PlannerWindow(core::TestProgramState& state, core::MessagePrompt& prompt,
                           core::EventLog& events, std::function<core::ArchiveState*()> archive)
        : state_(state), prompt_(prompt), events_(events), archive_(std::move(archive)) {}

    void openItemSelector() override {}
    void openCreateItemDialog() override {}
    void addDroppedFiles(const QStringList& paths) override {
        core::ActionRun run(events_);
        module->adder.addDroppedPaths(run, paths, progress);
    }
    job::PlanOutcome collectPlan(job::ScanMode mode) override {
        ++runs;
        if (const std::optional<job::PlanOutcome> outcome = std::exchange(scripted, std::nullopt))
            return *outcome;
        core::ActionRun run(events_);
        return job::PlanScan({.context = state_.context,
                              .run = run,
                              .prompt = prompt_,
                              .events = events_,
                              .splitPrompt = splitPrompt ? *splitPrompt : *this,
                              .archive = archive_},
                             module->job, module->plan)
            .scanFiles(mode, progress);
    }

    job::JobModule* module = nullptr;
    // The next planner run ends so, without planning.
    std::optional<job::PlanOutcome> scripted;
    job::SplitPrompt* splitPrompt = nullptr;
    job::RecordingProgress progress;
    int runs = 0; // planner runs

private:
    job::SplitAnswer ask(const job::SplitQuestion&) override { return job::SplitAnswer::SplitIt; }

    core::TestProgramState& state_;
    core::MessagePrompt& prompt_;
    core::EventLog& events_;
    std::function<core::ArchiveState*()> archive_;
};

// The notice before burning, which the settings switch off unless a test wants it.
class CountingNotice final : public core::CoreDialogs {
public:
    void runDefaultOptionsDialog() override {}
    void runAboutDialog() override {}
    void runNoticeDialog() override { ++notices; }
    int notices = 0;
};

class BackupDriver : public EmulatedEngine, public DrivesRig {
public:
    // `emulator`: an emulator folder with its recorders, used instead of the driver's own.
    explicit BackupDriver(std::optional<std::filesystem::path> emulator = std::nullopt)
        : EmulatedEngine(true, std::move(emulator)),
          DrivesRig(EmulatedEngine::engine, drives::systemMountIds, core::Program::Main,
                    discReader.get()) {
        view.page = core::MainPage::Backup;
        configure(0, {u'E'});
        state.shell.eventPage = core::ActionPage::Backup;
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile, path("VORKAN2.ini"));
        std::ofstream(dir / "VORKAN2.ini") << "[Backup]\nNotice=1\n";
        planner.module = &module;
        // The engine works on its own threads: the waits let real time pass.
        pump.onPass = [](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        source = dir / "Data";
        std::filesystem::create_directories(source);
    }

    QString path(const std::string& name) const {
        return QString::fromStdString((dir / name).string());
    }

    // `act` runs once, on the first pass of the event loop after the engine reported the burn's
    // end, before the verification looks at the files; the next backup's passes are plain again.
    // True afterwards when it ran there.
    std::shared_ptr<bool> beforeTheVerification(std::function<void()> act) {
        auto actedThere = std::make_shared<bool>(false);
        pump.onPass = [this, act = std::move(act), actedThere, burnPass = 0,
                       acted = false](int pass) mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (burnPass == 0 && events().endsWith(QStringLiteral("Allocating data buffer..."))) {
                burnPass = pass;
                return;
            }
            const core::ActionRun* run = core::RunningAction::current();
            if (burnPass == 0 || acted || run == nullptr || !run->step().done)
                return;
            acted = true;
            act();
            *actedThere = !events().contains(QStringLiteral("Verifying backup files..."));
        };
        return actedThere;
    }

    // A file of the tree with its content.
    std::string write(const std::string& name, const std::string& content) {
        const auto file = source / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }

    // The tree as the job's only item, with the options changed by `change`.
    void jobOf(const std::function<void(job::JobOptions&)>& change = {}) {
        module.job.contents().append(
            job::fillNewItemRow(job::ItemKind::Folder, QStringLiteral("Data"),
                                QString::fromStdString(source), *discReader));
        job::JobOptions options = module.job.options();
        options.jobName = QStringLiteral("Nightly");
        options.discType = job::DiscType::Cd700;
        if (change)
            change(options);
        module.job.setOptions(options);
    }

    // A prompt step: the user puts the discs in, chooses the first disc (0: as offered) and
    // presses OK.
    drives::ScriptedLoadDiscDialog::Step load(std::vector<std::pair<char, emu::MediumSource>> discs,
                                              int fromDisc = 0) {
        return [this, discs, fromDisc](drives::LoadDiscController& prompt) {
            for (const auto& [letter, disc] : discs)
                drive(letter)->insert(disc);
            if (fromDisc > 0) {
                prompt.lastDiscChosen(fromDisc);
                prompt.firstDiscChosen(fromDisc);
            }
            prompt.confirm();
        };
    }
    // A prompt step: the user does `putIn` (puts discs into drives) and presses OK.
    static drives::ScriptedLoadDiscDialog::Step loadWith(std::function<void()> putIn) {
        return [putIn](drives::LoadDiscController& prompt) {
            putIn();
            prompt.confirm();
        };
    }
    static emu::MediumSource blank(emu::MediumKind kind) { return emu::MediumSource::blank(kind); }

    // The disc in the drive taken out and kept: its image is the disc's sectors.
    std::filesystem::path keepDisc(char letter, const std::string& name) {
        const auto prefix = dir / name;
        EXPECT_TRUE(drive(letter)->remove(prefix));
        return prefix;
    }

    // The backup page's Backup button on the ready step, as the window presses it.
    void pressBackup() {
        core::FlagGuard modal(state.gate.modalDialogOpen);
        backup.startBackup();
    }

    // The output rows of the backup page.
    QStringList backupRows() const { return outputRows(core::ActionPage::Backup); }

    // The verify report saved for output row `row`: "name|result" per row.
    QStringList report(int row) {
        verifyReports.showVerifyReport(row);
        QStringList rows;
        const core::VerifyReportGrid& grid = grids.verifyReport();
        for (int r = 1; r <= grid.dataRows(); ++r)
            rows << grid.row(r).fileName + u'|' + grid.row(r).result;
        return rows;
    }

    // The archive states opened again, as the program's next start opens them; `cacheKiB`: the
    // store's page cache. `archive` is the new store.
    void reopenArchive(int cacheKiB = core::ArchiveState::kCacheKiB) {
        archiveStore.emplace(path("Archive.db"), cacheKiB);
    }

    // The event lines from the first one that equals `first`.
    QStringList eventsFrom(const QString& first) const {
        const QStringList all = events();
        const qsizetype at = all.lastIndexOf(first);
        return at < 0 ? QStringList{} : all.mid(at);
    }

    std::filesystem::path source;
    core::ScopedDisplayLocale locale;
    std::optional<core::ArchiveState> archiveStore{std::in_place, path("Archive.db")};
    core::ArchiveState& archive = *archiveStore;
    core::RecentBackups recentBackups{path("Recent.dat")};
    core::RecordingLauncher launcher;
    CountingNotice notice;
    job::RecordingBackupPageHost pageHost;
    job::FakeDriveCheck driveCheck{state.gate};
    job::ScriptedFileDialogs fileDialogs;
    PlannerWindow planner{state, prompt, eventLog, [this] {
                              return &archive;
                          }};
    job::JobModule module{{.context = state.context,
                           .gate = state.gate,
                           .prompt = prompt,
                           .pump = pump,
                           .host = pageHost,
                           .drives = driveCheck,
                           .dialogs = fileDialogs,
                           .adding = planner,
                           .discs = *discReader}};
    int firstStepShown = 0;
    drives::BackupAction backup{actionServices(&module.job),
                                {.job = module,
                                 .dialogs = notice,
                                 .launcher = launcher,
                                 .recentBackups = recentBackups,
                                 .archive = [this] { return &archive; },
                                 .showFirstWizardStep =
                                     [this] {
                                         ++firstStepShown;
                                     }},
                                actions};
};

class BackupRig : public ::testing::Test, protected BackupDriver {};

} // namespace drivestest
