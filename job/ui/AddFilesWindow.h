#pragma once
// The add-data window: the small modal progress window in which items are added and the
// planner runs, a view of the procedure that drives it. It runs its procedure once, when it is
// first shown, and closes itself when the procedure is done or Stop was pressed; its title bar
// cannot close it. As the planner's progress it shows the phase and the item at hand, lets window
// events through every 20 to 30 ms (the planner calls it for every entry) and asks about names
// the backup cannot take.

#include "job/plan/PlanProgress.h"

#include <QDialog>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace core {
class ActionRun;
class EventPump;
class MessagePrompt;
} // namespace core

namespace job::ui {

// What the window is shown for: its title and whether it stays above other windows.
enum class AddFilesPurpose {
    AddItems, // the selector's ticked items or dropped paths
    Estimate, // a planner run for the estimate
    Collect,  // a planner run that collects a backup
};

class AddFilesWindow final : public QDialog, public PlanProgress {
    Q_OBJECT

public:
    using Procedure = std::function<void(PlanProgress& progress)>;

    // The procedure runs in run: Stop stops it, and the window waits until it is stopped or its
    // step is done.
    AddFilesWindow(AddFilesPurpose purpose, core::ActionRun& run, core::MessagePrompt& prompt,
                   core::EventPump& pump, Procedure procedure, QWidget* parent = nullptr);

    void setPhase(const std::string& text) override;
    void setItem(const std::string& text) override;
    void letEventsThrough() override;
    bool ignoreUnsupportedName(const std::string& displayPath) override;

    QPushButton* stopButton() const { return stop_; }
    QString phaseLine() const;
    QString itemLine() const;

    // The longest the window keeps window events waiting while its procedure runs.
    static constexpr std::chrono::milliseconds kEventSlice{30};
    // A pass falls due this long after the last one began: the rest of the slice is left for the
    // planner's step that is under way when it falls due.
    static constexpr std::chrono::milliseconds kPassSpacing{20};
    // The least time the planner gets between the end of one pass and the next, whatever a pass
    // cost.
    static constexpr std::chrono::milliseconds kLeastWorkBetweenPasses{10};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void run();
    void showLines();

    core::ActionRun& run_;
    core::MessagePrompt& prompt_;
    core::EventPump& pump_;
    Procedure procedure_;
    QLabel* phase_;
    QLabel* item_;
    QPushButton* stop_;
    std::string phaseText_;
    std::string itemText_;
    bool linesChanged_ = true;
    bool started_ = false;
    bool finished_ = false;
    std::int64_t nextPass_ = 0; // nanoseconds of the monotonic clock
};

} // namespace job::ui
