#pragma once
// The restore page over fakes: scripted messages, folder dialog, find dialog and event
// pump, a recording of the action summaries, the drives and prompts of the index reading,
// the restore's engine, window, lists, records and replace prompt, fake discs in the drives, and
// the United States English locale.

#include "IndexLines.h"
#include "IndexReadingFakes.h"

#include "core/actionlists/ActionGrids.h"
#include "core/discs/DiscAccess.h"
#include "core/interfaces/ActionDrivers.h"
#include "core/records/DiscRecords.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/CountingCompletionSound.h"
#include "core/testing/FakeClock.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/RecordingMainView.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedFolderPicker.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/testing/TestProgramState.h"
#include "drives/testing/FakeEngine.h"
#include "restore/FindNameForm.h"
#include "restore/JobNameBox.h"
#include "restore/ReplacePrompt.h"
#include "restore/RestorePageModel.h"
#include "tests/support/TempDir.h"

#include <QString>

#include <cerrno>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace restoretest {

class RecordingActions final : public core::ActionDrivers {
public:
    void startBackup() override {}
    void startErase() override {}
    void showActionSummary(core::ActionPage page) override { summaries.push_back(page); }
    void reportBackupPlan() override {}

    std::vector<core::ActionPage> summaries;
};

// The find dialog: each opening runs the next step of the script on the form.
class ScriptedFindDialog final : public restore::FindNamePrompt {
public:
    void runFindDialog(restore::FindNameForm& form) override {
        ++openings;
        if (script)
            script(form);
    }

    std::function<void(restore::FindNameForm&)> script;
    int openings = 0;
};

// The replace prompt: answers from the script (then "&No") and keeps the questions.
class ScriptedReplacePrompt final : public restore::ReplacePrompt {
public:
    restore::ReplaceAnswer ask(const restore::ReplaceQuestion& question) override {
        questions.push_back(question);
        if (answers.empty())
            return restore::ReplaceAnswer::Skip;
        const restore::ReplaceAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<restore::ReplaceAnswer> answers;
    std::vector<restore::ReplaceQuestion> questions;
};

struct PageFixture {
    // runEngine: the engine the restore drives; null: the fake engine below.
    // program: which of the two programs the page belongs to.
    // discReader: what the page reads discs through; null: the fake discs below.
    explicit PageFixture(drives::Engine* runEngine = nullptr,
                         core::Program program = core::Program::Main,
                         core::DiscAccess* discReader = nullptr)
        : state(program), engineInUse(runEngine ? runEngine : &engine),
          discsInUse(discReader ? discReader : &discs) {
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             QString::fromStdString((dir / "VORKAN2.dat").string()));
        core::setContextPath(state.context, &core::ProgramPaths::appTitle,
                             QStringLiteral("Hoardwell to DVD 2.0"));
    }

    // Loads the lines as the index search would and builds the tree.
    void load(const IndexLines& lines) {
        lines.fill(page.indexTable());
        page.buildRestoreTree();
    }

    // The test's own folder, or a path in it.
    QString folder(const std::string& name = {}) const {
        return QString::fromStdString((name.empty() ? dir.path() : dir / name).string());
    }

    core::ScopedDisplayLocale locale;
    testsupport::TempDir dir;
    core::TestProgramState state;
    RecordingActions actions;
    core::ScriptedMessagePrompt prompt;
    core::ScriptedEventPump pump;
    core::ScriptedFolderPicker folders;
    restore::KeptJobName jobName;
    ScriptedFindDialog findDialog;
    QStringList indexLog; // what the index reading asked of the drives and prompts
    FakeDriveServices drives{indexLog};
    ScriptedDiscPrompt discPrompt{indexLog};
    ScriptedIndexChooser indexChooser{indexLog, state.gate};
    // The restore run's.
    drives::FakeEngine engine;
    QStringList windowLog;
    core::RecordingMainView view{windowLog, state.shell};
    core::RecordingEventLog eventLog{&state.shell, &pump};
    core::ActionGrids grids;
    core::DiscRecords discRecords{QString::fromStdString((dir / "DiscLog.dat").string()),
                                  QString()};
    core::CountingCompletionSound sound;
    core::FakeClock clock;
    ScriptedReplacePrompt replacePrompt;
    std::vector<int> wizardSteps;        // the steps the restore moved the wizard to
    restore::WriteCall write;            // the file library's writes; empty: the system's
    std::function<void(int fd)> onFlush; // called at each flush of a file's data, before it
    bool withoutOpenat2 = false;         // the restore runs as on a kernel without openat2
    // The calls of the volume the restore's target stands on: the system's, or a stand-in's.
    restore::FileCalls onVolume = restore::withSystemCalls({});
    std::function<void()> onDeviceDialog; // the device settings dialog, as the user leaves it
    core::FakeDiscAccess discs;
    drives::Engine* engineInUse;
    core::DiscAccess* discsInUse;
    restore::RestorePageModel page{
        {.context = state.context,
         .gate = state.gate,
         .shell = state.shell,
         .recorders = state.recorders,
         .actions = actions,
         .prompt = prompt,
         .pump = pump,
         .busy = nullptr,
         .folders = folders,
         .jobName = jobName,
         .findDialog = findDialog,
         .drives = drives,
         .openDeviceSettingsDialog =
             [this] {
                 if (onDeviceDialog)
                     onDeviceDialog();
             },
         .discPrompt = discPrompt,
         .indexChooser = indexChooser,
         .discs = *discsInUse,
         .run = {
             .engine = *engineInUse,
             .view = view,
             .eventLog = eventLog,
             .grids = grids,
             .discRecords = discRecords,
             .sound = sound,
             .clock = clock,
             .replacePrompt = replacePrompt,
             .setWizardStep = [this](int step) { wizardSteps.push_back(step); },
             .fileCalls = {
                 .write =
                     [this](int fd, const char* data, std::size_t size) {
                         return write ? write(fd, data, size) : ::write(fd, data, size);
                     },
                 .openBeneath =
                     [this](int folder, const char* path, int flags, bool sameMount) {
                         if (withoutOpenat2) {
                             errno = ENOSYS;
                             return -1;
                         }
                         return on().openBeneath(folder, path, flags, sameMount);
                     },
                 .dataSync =
                     [this](int fd) {
                         if (onFlush)
                             onFlush(fd);
                         return ::fdatasync(fd);
                     },
                 .rename = [this](int folder, const char* from, const char* to,
                                  unsigned flags) { return on().rename(folder, from, to, flags); },
                 .link = [this](int folder, const char* from,
                                const char* to) { return on().link(folder, from, to); },
                 .openAt = [this](int folder, const char* name, int flags,
                                  mode_t mode) { return on().openAt(folder, name, flags, mode); },
                 .statAt =
                     [this](int folder, const char* name, struct stat* status) {
                         return on().statAt(folder, name, status);
                     },
                 .statOpen = [this](int fd,
                                    struct stat* status) { return on().statOpen(fd, status); },
                 .unlink = [this](int folder,
                                  const char* name) { return on().unlink(folder, name); },
                 .makeFolder = [this](int folder, const char* name,
                                      mode_t mode) { return on().makeFolder(folder, name, mode); },
                 .volumeKind = [this](int fd) { return on().volumeKind(fd); },
                 .listFolder =
                     [this](int folder) {
                         return on().listFolder(folder);
                     }}}}};

    // The restore's target stands on a volume with these calls (StandInVolume); the empty ones
    // are the system's.
    void standOn(restore::FileCalls calls) {
        onVolume = restore::withSystemCalls(std::move(calls));
    }
    const restore::FileCalls& on() const { return onVolume; }
};

} // namespace restoretest
