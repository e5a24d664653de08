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
class ActionListsPanel;
class ActionPageView;
class BusyPointer;
class DiscRecords;
class DropDownButton;
class ProgramContext;
class RecentBackups;
class RecordCommands;
class ScheduleList;
class StartPage;
class VerifyReports;
struct MainShell;
struct UiGate;
enum class CommandButton;

struct MainWindowParts {
    const ProgramContext& context;
    const UiGate& gate;
    const ShellState& shell;
    ActionGrids& grids;
    ActionGridCommands& gridCommands;
    VerifyReports& verifyReports;
    RecentBackups& recentBackups;
    DiscRecords& discRecords;
    RecordCommands& recordCommands;
    ScheduleList& scheduleList;
    BusyPointer& busy;
    WizardPageWidgets& backupSteps;
    WizardPageWidgets& restoreSteps;
};

class MainWindow final : public QMainWindow, public MainView {
    Q_OBJECT

public:
    explicit MainWindow(const MainWindowParts& parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Connects the widgets to the rules; called once, before the window loads.
    void bind(MainShell& shell);

    // Places for what other parts of the program add.
    StartPage* startPage() const { return startPage_; }
    ActionPageView* schedulePage() const { return schedulePage_; }
    ActionPageView* actionPage(ActionPage page) const;
    ActionListsPanel* actionLists(ActionPage page) const;
    DropDownButton* commandButton(CommandButton button) const;
    QPushButton* saveJobButton() const { return saveJob_; }
    QWidget* backupDeviceButton() const { return deviceButton_; }

    // MainView
    MainPage currentPage() const override;
    void showPage(MainPage page) override;
    int wizardStep(Wizard wizard) const override;
    void showWizardStep(Wizard wizard, int step) override;
    void setNextLook(ActionPage page, const NextButtonLook& look) override;
    void setNextVisible(ActionPage page, bool visible) override;
    void setBackEnabled(ActionPage page, bool enabled) override;
    void setStopEnabled(ActionPage page, bool enabled) override;
    void setStopVisible(ActionPage page, bool visible) override;
    void setStartPageEnabled(ActionPage page, bool enabled) override;
    void setWizardButtonsVisible(ActionPage page, bool visible) override;
    void setProgressVisible(ActionPage page, bool visible) override;
    void setProgressCaption(ActionPage page, const QString& caption) override;
    void setProgressBar(ActionPage page, int percent) override;
    bool quickEraseSelected() const override;
    void selectQuickErase() override;
    void setEraseModeEnabled(bool enabled) override;
    void setCaption(const QString& caption) override;
    void showWindow() override;
    void hideWindow() override;
    void focusWindow() override;
    void endProgram() override;
    QSizeF screenSizeTwips() const override;
    void placeWindow(const PlacementOnScreen& placement) override;
    WindowPlacement currentPlacement() const override;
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
    ActionPageView* buildWizardPage(Wizard wizard, WizardPageWidgets& steps);
    ActionPageView* buildErasePage();
    ActionPageView* buildSchedulePage();
    QStackedWidget* wizardSteps(Wizard wizard) const;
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
    std::map<CommandButton, DropDownButton*> commandButtons_;
    QPushButton* saveJob_ = nullptr;
    QWidget* deviceButton_ = nullptr;
    QWidget* eraseMode_ = nullptr;
    QRadioButton* quickErase_ = nullptr;
    QRadioButton* fullErase_ = nullptr;
    WizardPageWidgets::FittedGrid contentsFit_; // the backup page's grid, fitted as it widens
    QRect pendingOuter_;   // the placement's outer bounds, until the window has its frame
    QMargins hiddenFrame_; // the frame the window had when it was hidden
};

} // namespace core
