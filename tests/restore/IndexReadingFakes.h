#pragma once
// The restore page, the drives, the load-disc dialog and the index chooser as the index
// reading sees them, each writing what happens to one shared log.

#include "core/interfaces/DriveServices.h"
#include "core/program/ActionRun.h"
#include "core/program/UiGate.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/RecordingEventLog.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/testing/TestProgramState.h"
#include "drives/DiscPrompt.h"
#include "restore/IndexChoice.h"
#include "restore/IndexChooserPrompt.h"
#include "restore/IndexPage.h"
#include "restore/IndexReading.h"

#include <QStringList>

#include <functional>

namespace restoretest {

class FakeIndexPage final : public restore::IndexPage {
public:
    FakeIndexPage(QStringList& log, const core::UiGate& gate) : log_(log), gate_(gate) {}

    void clearIndexText() override { lines.clear(); }
    void reserveIndexText(std::int64_t) override {}
    void appendIndexLine(QByteArrayView line, const restore::IndexLineBytes&) override {
        if (lines.isEmpty()) {
            titleWhileLoading = title;
            headerLine = QString::fromUtf8(line);
        }
        busyWhileLoading = gate_.actionBusy;
        lines.append(QString::fromUtf8(line));
    }
    int indexTextRows() const override { return static_cast<int>(lines.size()); }
    void setIndexIsDifferential(bool value) override { differential = value; }
    QString titleText() const override { return title; }
    void setTitleText(const QString& text) override { title = text; }
    void buildRestoreTree() override {
        log_ << QStringLiteral("build tree of %1 lines").arg(lines.size());
        treeRows = static_cast<int>(lines.size()) - 1;
        lines.clear();
    }
    int restoreTreeRows() const override { return treeRows; }
    void selectAllRestoreItems() override { log_ << QStringLiteral("select all"); }
    bool restoreTargetEmpty() const override { return target.isEmpty(); }
    void chooseRestoreFolder() override { log_ << QStringLiteral("choose folder"); }
    void focusRestoreTree() override { log_ << QStringLiteral("focus tree"); }

    QStringList lines;
    QString title = QStringLiteral("Backup Index");
    QString titleWhileLoading;
    QString headerLine; // the first line of the index loaded last
    bool busyWhileLoading = false;
    bool differential = false;
    int treeRows = 0;
    QString target;

private:
    QStringList& log_;
    const core::UiGate& gate_;
};

class FakeDriveServices final : public core::DriveServices {
public:
    explicit FakeDriveServices(QStringList& log) : log_(log) {}

    void readDeviceSettings() override {}
    QString deviceCaption() const override { return {}; }
    bool checkDrivesForDiscType(int discType) override {
        log_ << QStringLiteral("check drives %1").arg(discType);
        return drivesFit;
    }
    void showDeviceDialog(core::DeviceDialogCause) override {}
    void unlockMedium() override {}

    bool drivesFit = true;

private:
    QStringList& log_;
};

// The load-disc dialog: logs the request; the user loads a disc, then presses OK or Stop.
class ScriptedDiscPrompt final : public drives::DiscPrompt {
public:
    explicit ScriptedDiscPrompt(QStringList& log) : log_(log) {}

    drives::LoadDiscAnswer promptLoadDisc(const drives::LoadDiscRequest& request) override {
        log_ << QStringLiteral("prompt kind %1 variant %2%3, stop %4")
                    .arg(static_cast<int>(request.kind))
                    .arg(static_cast<int>(request.variant))
                    .arg(request.firstOfAction ? QStringLiteral(" first") : QString())
                    .arg(runStopped());
        if (onRequest)
            onRequest(request);
        if (onPrompt)
            onPrompt();
        return cancel ? drives::LoadDiscAnswer::cancel() : drives::LoadDiscAnswer::loaded();
    }

    static bool runStopped() {
        const core::ActionRun* run = core::RunningAction::current();
        return run != nullptr && run->stopRequested();
    }

    bool cancel = false;
    std::function<void()> onPrompt; // the user loads a disc
    // The user answers the request (the restore's: loads the discs it names).
    std::function<void(const drives::LoadDiscRequest&)> onRequest;

private:
    QStringList& log_;
};

// Opens the row `pick` (of the sorted rows), or cancels for -1.
class ScriptedIndexChooser final : public restore::IndexChooserPrompt {
public:
    ScriptedIndexChooser(QStringList& log, const core::UiGate& gate) : log_(log), gate_(gate) {}

    void chooseIndex(const std::vector<job::FoundIndex>& found,
                     const std::function<void(const job::FoundIndex&)>& readIndex) override {
        log_ << QStringLiteral("chooser with %1 rows, modal %2")
                    .arg(found.size())
                    .arg(gate_.modalDialogOpen);
        restore::IndexChoice choice(found, readIndex);
        rows = choice.rows();
        if (pick >= 0)
            choice.openSelectedIndex(pick);
    }

    int pick = -1;
    std::vector<restore::IndexChoiceRow> rows;

private:
    QStringList& log_;
    const core::UiGate& gate_;
};

// The index reading over these fakes, with its own process state; the device settings only
// write "device settings" to the log. The discs are the fake ones unless a disc reader is given.
struct IndexReadingRig {
    explicit IndexReadingRig(core::DiscAccess* discReader = nullptr)
        : discsInUse(discReader ? *discReader : discs) {}

    // The texts of the messages shown, each after its title and ": ".
    QStringList messages() const {
        QStringList texts;
        for (const core::MessageRequest& request : prompt.requests())
            texts << request.title + QStringLiteral(": ") + request.text;
        return texts;
    }

    core::TestProgramState state;
    QStringList log;
    core::ScriptedMessagePrompt prompt;
    core::ScriptedEventPump pump;
    FakeIndexPage page{log, state.gate};
    FakeDriveServices drives{log};
    ScriptedDiscPrompt discPrompt{log};
    ScriptedIndexChooser chooser{log, state.gate};
    core::RecordingEventLog eventLog;
    core::FakeDiscAccess discs;
    core::DiscAccess& discsInUse;
    restore::IndexReading reading{
        {.context = state.context,
         .gate = state.gate,
         .recorders = state.recorders,
         .prompt = prompt,
         .pump = pump,
         .busy = nullptr,
         .drives = drives,
         .discs = discsInUse,
         .openDeviceSettingsDialog = [this] { log << QStringLiteral("device settings"); },
         .discPrompt = discPrompt,
         .chooser = chooser,
         .page = page,
         .eventLog = eventLog}};
};

} // namespace restoretest
