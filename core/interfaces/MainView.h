#pragma once
// What the main window's rules ask of the window itself. The window implements it with
// widgets; the tests with a recording fake. It carries out what it is told and decides
// nothing: which page, which step, which look and when are the controllers' rules.

#include "core/interfaces/MainPage.h"
#include "core/interfaces/MainWindowPlacement.h"
#include "core/interfaces/WizardLook.h"
#include "core/program/ShellState.h"
#include "core/settings/WindowPlacement.h"

#include <QSizeF>
#include <QString>

namespace core {

class MainView {
public:
    virtual ~MainView() = default;

    // Pages and wizard steps; showing a step runs no rule.
    virtual MainPage currentPage() const = 0;
    virtual void showPage(MainPage page) = 0;
    virtual int wizardStep(Wizard wizard) const = 0;
    virtual void showWizardStep(Wizard wizard, int step) = 0;

    // The buttons of an action page.
    virtual void setNextLook(ActionPage page, const NextButtonLook& look) = 0;
    virtual void setNextVisible(ActionPage page, bool visible) = 0;
    virtual void setBackEnabled(ActionPage page, bool enabled) = 0;
    virtual void setStopEnabled(ActionPage page, bool enabled) = 0;
    virtual void setStopVisible(ActionPage page, bool visible) = 0;
    virtual void setStartPageEnabled(ActionPage page, bool enabled) = 0;
    // The wizard's buttons of a page: Start Page, Back, Next and, on the backup page, Save Job.
    virtual void setWizardButtonsVisible(ActionPage page, bool visible) = 0;
    // The panel with the progress caption and bar.
    virtual void setProgressVisible(ActionPage page, bool visible) = 0;
    virtual void setProgressCaption(ActionPage page, const QString& caption) = 0;
    // The progress bar, 0 to 100.
    virtual void setProgressBar(ActionPage page, int percent) = 0;

    // The erase page's mode: its frame and option buttons.
    virtual bool quickEraseSelected() const = 0;
    virtual void selectQuickErase() = 0;
    virtual void setEraseModeEnabled(bool enabled) = 0;

    // The window. showWindow shows it without modality; endProgram ends the event loop
    // once the main window and the tray host are gone.
    virtual void setCaption(const QString& caption) = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void focusWindow() = 0;
    virtual void endProgram() = 0;

    // Placement, in twips. Where the platform does not let a program place its window,
    // only the size and the state are applied.
    virtual QSizeF screenSizeTwips() const = 0;
    virtual void placeWindow(const PlacementOnScreen& placement) = 0;
    virtual WindowPlacement currentPlacement() const = 0;

    // The layout of the window: the vertical pass (nothing while the window is hidden)
    // and the output panels of the backup and restore
    // pages, which the action summaries and the restore call too. The restore output
    // panel shows the error list below the output list while restoreErrorsShown is set;
    // otherwise the error list and its button are hidden and the output list is as tall
    // as the event list beside it.
    virtual void layoutMainWindow() = 0;
    virtual void fitBackupOutputPanel() = 0;
    virtual void fitRestoreOutputPanel() = 0;

    // The start page's options: the two option boxes as the settings read, and the
    // device caption as the device settings give it.
    virtual void showOptionBoxes(bool playSound, bool systemTray) = 0;
    virtual void setDeviceCaption(const QString& caption) = 0;
};

} // namespace core
