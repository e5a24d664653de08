#pragma once
// The restore kit's one window: a title bar with the program's title, the main program's
// restore page on its own (its steps from the restore subsystem, its action lists, its
// bottom buttons with "&About" where the main program has "&Start Page", its tree's context
// menu) and a status bar.
// It shows what the window's rules (and the restore's drivers, through MainView) tell it
// and hands every click and close to the rules. It is laid out by Qt layouts; its minimum
// size is 12000 x 9000 twips at the screen's logical resolution.

#include "core/interfaces/MainView.h"

#include <QMainWindow>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace core {
class ActionGridCommands;
class ActionGrids;
class BusyPointer;
class ProgramContext;
class VerifyReports;
struct ShellState;
} // namespace core

namespace shell {
class RestoreMenuCommands;
} // namespace shell

namespace shell::ui {
class ActionListsPanel;
class ActionPageView;
class WizardPageWidgets;
} // namespace shell::ui

namespace mendloft {
class KitWindowRules;
} // namespace mendloft

namespace mendloft::ui {

struct KitWindowParts {
    const core::ProgramContext& context;
    const core::ShellState& shell;
    core::ActionGrids& grids;
    core::ActionGridCommands& gridCommands;
    core::VerifyReports& verifyReports;
    core::BusyPointer& busy;
    shell::ui::WizardPageWidgets& restoreSteps;
    shell::RestoreMenuCommands& restoreMenu;
};

class KitWindow final : public QMainWindow, public core::MainView {
    Q_OBJECT

public:
    explicit KitWindow(const KitWindowParts& parts, QWidget* parent = nullptr);
    ~KitWindow() override;

    // Connects the buttons, the first activation and the close to the rules; once, before
    // the window loads.
    void bind(KitWindowRules& rules);

    shell::ui::ActionPageView* page() const { return page_; }
    shell::ui::ActionListsPanel* actionLists() const { return lists_; }
    QLabel* titleLabel() const { return title_; }
    QPushButton* aboutButton() const;

    // MainView: the kit has the restore page only; what belongs to the main program's
    // other pages, its start page and its tray does not exist here.
    core::MainPage currentPage() const override { return core::MainPage::Restore; }
    void showPage(core::MainPage) override {}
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
    bool quickEraseSelected() const override { return false; }
    void selectQuickErase() override {}
    void setEraseModeEnabled(bool) override {}
    void setCaption(const QString& caption) override;
    void showWindow() override;
    void hideWindow() override;
    void focusWindow() override;
    void endProgram() override;
    QSizeF screenSizeTwips() const override;
    void placeWindow(const core::PlacementOnScreen& placement) override;
    core::WindowPlacement currentPlacement() const override;
    void layoutMainWindow() override;
    void fitBackupOutputPanel() override {}
    void fitRestoreOutputPanel() override;
    void showOptionBoxes(bool, bool) override {}
    // The device caption is shown nowhere in the kit.
    void setDeviceCaption(const QString&) override {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const core::ProgramContext& context_;
    const core::ShellState& shell_;
    KitWindowRules* rules_ = nullptr;
    QLabel* title_;
    shell::ui::ActionPageView* page_;
    QStackedWidget* steps_;
    shell::ui::ActionListsPanel* lists_;
};

} // namespace mendloft::ui
