#pragma once
// The restore page's first step without its widgets: the index read from the drives and its
// loaded text, the restore tree with its selection, the title and information lines around
// it, the target folder and the restore options, the tree commands and find. It is the
// restore page the main window's rules drive (core::RestorePage); the widgets show it and
// pass the user's clicks back. The restore kit uses the same page in its own window.
//
// What the restore and the action summary read is plain here: the tree and its totals,
// showRestoreSelectionSummary, options(), target().text() and the job name box.

#include "core/interfaces/RestorePage.h"
#include "restore/IndexPage.h"
#include "restore/IndexReading.h"
#include "restore/IndexTable.h"
#include "restore/RestoreAction.h"
#include "restore/RestoreButtons.h"
#include "restore/RestoreFind.h"
#include "restore/RestoreOptions.h"
#include "restore/RestoreTargetCell.h"
#include "restore/RestoreTree.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace core {
class ActionDrivers;
class BusyPointer;
class DiscAccess;
class DriveServices;
class EventPump;
class FolderPicker;
class MessagePrompt;
class ProgramContext;
struct RecorderSets;
struct ShellState;
struct UiGate;
} // namespace core

namespace drives {
class DiscPrompt;
}

namespace restore {

class FindNamePrompt;
class IndexChooserPrompt;
class JobNameBox;

struct RestorePageServices {
    const core::ProgramContext& context;
    core::UiGate& gate;
    core::ShellState& shell;
    const core::RecorderSets& recorders;
    core::ActionDrivers& actions;
    core::MessagePrompt& prompt;
    core::EventPump& pump;
    core::BusyPointer* busy; // may be null
    core::FolderPicker& folders;
    JobNameBox& jobName;
    FindNamePrompt& findDialog;
    // The index reading's: the drive check and the device settings dialog of the main window,
    // the load-disc prompt and the index chooser.
    core::DriveServices& drives;
    std::function<void()> openDeviceSettingsDialog;
    drives::DiscPrompt& discPrompt;
    IndexChooserPrompt& indexChooser;
    // The discs in the drives, read by the index reading and the restore.
    core::DiscAccess& discs;
    // The restore's engine, window, lists, records, replace prompt and wizard.
    RestoreRunServices run;
};

class RestorePageModel final : public QObject, public core::RestorePage, private IndexPage {
    Q_OBJECT

public:
    explicit RestorePageModel(const RestorePageServices& services, QObject* parent = nullptr);

    // core::RestorePage.
    void setRestoreTarget(const QString& folder) override { target_.setText(folder); }
    void showRestoreTargetFreeSpace() override { target_.showRestoreTargetFreeSpace(); }
    void applyRestoreDefaults(bool skipOpen, bool skipSystem, int replaceMode) override;
    void resetRestorePage() override;
    void focusLoadDisc() override { emit loadDiscFocusRequested(); }
    void updateRestoreButtons() override;
    void showRestoreStep(int step) override;
    void startRestore() override;
    void clearIndexAndTree() override;
    core::DisabledRestoreItems disabledMenuItems() const override;
    void menuCommand(core::RestoreMenuItem item) override;

    // The loaded index text, which the index search fills and the tree build empties, and
    // whether the loaded index is a differential one.
    IndexTable& indexTable() { return index_; }
    bool indexIsDifferential = false;

    // Builds the tree from the loaded index text (an index with no entry lines leaves the
    // page as a reset makes it) and empties the text. Holds actionBusy meanwhile and lets
    // events through at each progress step.
    void buildRestoreTree() override;

    RestoreTree& tree() { return tree_; }
    const RestoreTree& tree() const { return tree_; }
    QString getRestoreRowPath(int row) const { return tree_.getRestoreRowPath(row); }

    // The title above the tree, with its flood bar (0 to 100), and the three information
    // lines below it (backup time, backup summary, selection summary), each with the
    // information picture once an index is shown.
    QString title() const { return title_; }
    int floodPercent() const { return flood_; }
    QString infoLine(int row) const { return info_[static_cast<std::size_t>(row)]; }
    bool infoIconsShown() const { return infoIcons_; }

    RestoreTargetCell& target() { return target_; }
    const RestoreTargetCell& target() const { return target_; }
    const RestoreOptions& options() const { return options_; }
    void setOptions(const RestoreOptions& options);

    // The selection: the check handler, the tree's buttons and the selection summary,
    // which is written into the third information line and returned (with the target's
    // free space when showTarget is on).
    void checkBoxClicked(int row, RestoreCheckState offered);
    void selectAllRestoreItems() override;
    void invertSelection();
    void expandTree();
    void collapseRestoreTree();
    QString showRestoreSelectionSummary(bool showTarget);
    const RestoreButtonStates& buttons() const { return buttons_; }

    // Find: the dialog's search (true when a row matched and is shown), Find Next, and the
    // two buttons.
    bool findText(const QString& text, int matchCase);
    void findNextInRestoreTree();
    void openFind();
    void findNextMatch();
    const FindState& findState() const { return find_; }

    // The first two buttons of the page: the backup index read from the drives, after the
    // first disc was asked for (Load Disc) or at once (Read Index).
    void loadDiscs() { reading_.loadDiscs(); }
    void readIndexFromDiscs() { reading_.readIndexFromDiscs(); }
    IndexReading& indexReading() { return reading_; }

    // The restore itself: the second step's Restore button and the disc loop.
    RestoreAction& restoreAction() { return action_; }

signals:
    void titleChanged();
    void infoChanged();
    void buttonsChanged();
    void optionsChanged();
    // The tree shows row r: its folders expanded, the row current and scrolled into view.
    void rowRevealed(int row);
    void expandAllRequested();
    // Collapsed to the top level, row 1 current.
    void collapseAllRequested();
    void treeFocusRequested();
    void loadDiscFocusRequested();

private:
    // IndexPage: what the index reading fills and asks of the page.
    void clearIndexText() override { index_.clear(); }
    void reserveIndexText(std::int64_t bytes) override { index_.reserveText(bytes); }
    void appendIndexLine(QByteArrayView line, const IndexLineBytes& fields) override {
        index_.appendLine(line, fields);
    }
    int indexTextRows() const override { return index_.rows(); }
    void setIndexIsDifferential(bool differential) override { indexIsDifferential = differential; }
    QString titleText() const override { return title_; }
    void setTitleText(const QString& text) override { setTitle(text, flood_); }
    int restoreTreeRows() const override { return tree_.rowCount(); }
    bool restoreTargetEmpty() const override { return target_.text().isEmpty(); }
    void chooseRestoreFolder() override { target_.chooseRestoreFolder(); }
    void focusRestoreTree() override { emit treeFocusRequested(); }

    void setTitle(const QString& text, int flood);
    void setInfo(int row, const QString& text);
    void showIndexHeader(int installerCount);
    void selectionChanged(int first, int last);

    RestorePageServices s_;
    IndexTable index_;
    RestoreTree tree_;
    RestoreTargetCell target_;
    RestoreOptions options_;
    FindState find_;
    RestoreButtonStates buttons_;
    QString title_;
    int flood_ = 0;
    std::array<QString, 3> info_;
    bool infoIcons_ = false;
    IndexReading reading_;
    RestoreAction action_;
};

} // namespace restore
