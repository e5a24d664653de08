#pragma once
// The main window: the strip of command buttons across the top, the five pages (start,
// backup, restore, erase, schedule) and the status strip. It shows what the main window's
// rules tell it (MainView) and hands every click, close and key to them; it decides
// nothing itself. The backup and restore pages take the steps their subsystems bring.

#include "core/interfaces/MainView.h"
#include "shell/ui/WizardPageWidgets.h"

#include <QMainWindow>

#include <array>
#include <map>

class QButtonGroup;
class QKeySequence;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace core {
class ActionGridCommands;
class ActionGrids;
class BusyPointer;
class DiscRecords;
class DropDownButton;
class ProgramContext;
class RecentBackups;
class RecordCommands;
class VerifyReports;
struct UiGate;
} // namespace core

namespace shell {
class ScheduleList;
struct MainShell;
enum class CommandButton;
} // namespace shell

namespace shell::ui {

class ActionListsPanel;
class ActionPageView;
class StartPage;

struct MainWindowParts {
    const core::ProgramContext& context;
    const core::UiGate& gate;
    const core::ShellState& shell;
    core::ActionGrids& grids;
    core::ActionGridCommands& gridCommands;
    core::VerifyReports& verifyReports;
    core::RecentBackups& recentBackups;
    core::DiscRecords& discRecords;
    core::RecordCommands& recordCommands;
    ScheduleList& scheduleList;
    core::BusyPointer& busy;
    WizardPageWidgets& backupSteps;
    WizardPageWidgets& restoreSteps;
};

class MainWindow final : public QMainWindow, public core::MainView {
    Q_OBJECT

public:
    explicit MainWindow(const MainWindowParts& parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Connects the widgets to the rules; called once, before the window loads.
    void bind(MainShell& shell);

    // Places for what other parts of the program add.
    StartPage* startPage() const { return startPage_; }
    ActionPageView* schedulePage() const { return schedulePage_; }
    ActionPageView* actionPage(core::ActionPage page) const;
    ActionListsPanel* actionLists(core::ActionPage page) const;
    core::DropDownButton* commandButton(CommandButton button) const;
    QPushButton* saveJobButton() const { return saveJob_; }
    QWidget* backupDeviceButton() const { return deviceButton_; }

    // MainView
    core::MainPage currentPage() const override;
    void showPage(core::MainPage page) override;
    int wizardStep(core::Wizard wizard) const override;
    void showWizardStep(core::Wizard wizard, int step) override;
    void setNextLook(core::ActionPage page, const core::NextButtonLook& look) override;
    void setNextVisible(core::ActionPage page, bool visible) override;
    void setBackEnabled(core::ActionPage page, bool enabled) override;
    void setStopEnabled(core::ActionPage page, bool enabled) override;
    void setStopVisible(core::ActionPage page, bool visible) override;
    void setStartPageEnabled(core::ActionPage page, bool enabled) override;
    void setWizardButtonsVisible(core::ActionPage page, bool visible) override;
    void setProgressVisible(core::ActionPage page, bool visible) override;
    void setProgressCaption(core::ActionPage page, const QString& caption) override;
    void setProgressBar(core::ActionPage page, int percent) override;
    bool quickEraseSelected() const override;
    void selectQuickErase() override;
    void setEraseModeEnabled(bool enabled) override;
    void setCaption(const QString& caption) override;
    void showWindow() override;
    void hideWindow() override;
    void focusWindow() override;
    void endProgram() override;
    QSizeF screenSizeTwips() const override;
    void placeWindow(const core::PlacementOnScreen& placement) override;
    core::WindowPlacement currentPlacement() const override;
    // The window's layouts follow every size change by themselves; the vertical pass
    // puts the output panels back in their design arrangement.
    void layoutMainWindow() override;
    void fitBackupOutputPanel() override;
    void fitRestoreOutputPanel() override;
    void showOptionBoxes(bool playSound, bool systemTray) override;
    void setDeviceCaption(const QString& caption) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCommandStrip();
    QWidget* buildStatusStrip();
    ActionPageView* buildWizardPage(core::Wizard wizard, WizardPageWidgets& steps);
    ActionPageView* buildErasePage();
    ActionPageView* buildSchedulePage();
    QStackedWidget* wizardSteps(core::Wizard wizard) const;
    double twipsPerPixel() const;
    QMargins frameMargins() const;
    void placeOuter(const QRect& outer);
    void placeAgainOnceFramed();
    void bindCommandButtons(MainShell& shell);
    // The key acts as the item does, under the item's own rule.
    void bindShortcut(const QKeySequence& key, CommandButton button, int id, MainShell& shell);
    void bindPageButtons(MainShell& shell);
    void bindContextMenus(MainShell& shell);
    void bindStartPage(MainShell& shell);
    void watchFittedGrids();

    MainWindowParts parts_;
    MainShell* shell_ = nullptr;
    QStackedWidget* pages_;
    StartPage* startPage_ = nullptr;
    std::array<ActionPageView*, 3> actionPages_{};
    std::array<ActionListsPanel*, 3> actionLists_{};
    ActionPageView* schedulePage_ = nullptr;
    QStackedWidget* backupSteps_ = nullptr;
    QStackedWidget* restoreSteps_ = nullptr;
    std::map<CommandButton, core::DropDownButton*> commandButtons_;
    QPushButton* saveJob_ = nullptr;
    QWidget* deviceButton_ = nullptr;
    QWidget* eraseMode_ = nullptr;
    QRadioButton* quickErase_ = nullptr;
    QRadioButton* fullErase_ = nullptr;
    WizardPageWidgets::FittedGrid contentsFit_; // the backup page's grid, fitted as it widens
    QRect pendingOuter_;   // the placement's outer bounds, until the window has its frame
    QMargins hiddenFrame_; // the frame the window had when it was hidden
};

} // namespace shell::ui
