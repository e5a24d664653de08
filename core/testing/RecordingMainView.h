#pragma once
// The main window for tests of the rules and drivers that tell it what to show: it keeps
// what it is told, and writes the page, step, window and layout requests into a call log.

#include "core/interfaces/MainView.h"
#include "core/program/ShellState.h"

#include <QStringList>

#include <map>
#include <optional>

namespace core {

class RecordingMainView final : public MainView {
public:
    // Both the log and the shell are held by reference, so they must outlive the view; the view
    // only appends to the log and never clears it.
    RecordingMainView(QStringList& log, const ShellState& shell) : log_(log), shell_(shell) {}

    MainPage currentPage() const override { return page; }
    void showPage(MainPage shown) override {
        page = shown;
        // The line carries the page's underlying integer, not its name, so an expected log must
        // spell the page as that number.
        log_ << QStringLiteral("showPage %1").arg(static_cast<int>(shown));
    }
    // at() throws std::out_of_range for a wizard missing from the map; both wizards are seeded
    // with step 0 below, so it throws only if a test removes one.
    int wizardStep(Wizard wizard) const override { return steps.at(wizard); }
    void showWizardStep(Wizard wizard, int step) override {
        steps[wizard] = step;
        // Every wizard other than Backup is logged as "restore".
        log_ << QStringLiteral("step %1 %2")
                    .arg(wizard == Wizard::Backup ? QStringLiteral("backup")
                                                  : QStringLiteral("restore"))
                    .arg(step);
    }
    // These per-page setters keep only the latest value and write no log line; a page never set
    // has no entry in its map.
    void setNextLook(ActionPage p, const NextButtonLook& look) override { looks[p] = look; }
    void setNextVisible(ActionPage p, bool visible) override { nextVisible[p] = visible; }
    void setBackEnabled(ActionPage p, bool enabled) override { backEnabled[p] = enabled; }
    void setStopEnabled(ActionPage p, bool enabled) override { stopEnabled[p] = enabled; }
    void setStopVisible(ActionPage p, bool visible) override { stopVisible[p] = visible; }
    void setStartPageEnabled(ActionPage p, bool enabled) override { startPageEnabled[p] = enabled; }
    void setWizardButtonsVisible(ActionPage p, bool visible) override {
        wizardButtonsVisible[p] = visible;
    }
    void setProgressVisible(ActionPage p, bool visible) override { progressVisible[p] = visible; }
    // progress holds the latest caption and captions every caption in order, so a test can check
    // the whole sequence shown during an operation.
    void setProgressCaption(ActionPage p, const QString& caption) override {
        progress[p] = caption;
        captions[p] << caption;
    }
    void setProgressBar(ActionPage p, int percent) override { bar[p] = percent; }
    bool quickEraseSelected() const override { return quickErase; }
    // Nothing here clears quickErase again; only the test can reset it.
    void selectQuickErase() override { quickErase = true; }
    void setEraseModeEnabled(bool enabled) override { eraseModeEnabled = enabled; }
    void setCaption(const QString& text) override { caption = text; }
    void showWindow() override {
        shown = true;
        log_ << QStringLiteral("showWindow");
    }
    void hideWindow() override {
        shown = false;
        log_ << QStringLiteral("hideWindow");
    }
    void focusWindow() override { log_ << QStringLiteral("focusWindow"); }
    void endProgram() override {
        ended = true;
        log_ << QStringLiteral("endProgram");
    }
    QSizeF screenSizeTwips() const override { return screen; }
    void placeWindow(const PlacementOnScreen& placement) override {
        placed = placement;
        log_ << QStringLiteral("placeWindow");
    }
    WindowPlacement currentPlacement() const override { return placement; }
    void layoutMainWindow() override { log_ << QStringLiteral("layout"); }
    void fitBackupOutputPanel() override { log_ << QStringLiteral("fitBackupOutputPanel"); }
    void fitRestoreOutputPanel() override {
        // Captures the shell's restoreErrorsShown at the moment of fitting;
        // restoreErrorsShownAtFit stays empty until the first fit, which tells "never fitted"
        // apart from a false flag.
        restoreErrorsShownAtFit = shell_.restoreErrorsShown;
        log_ << QStringLiteral("fitRestoreOutputPanel");
    }
    // Neither this nor setDeviceCaption writes to the log; tests read optionBoxes and
    // deviceCaption instead.
    void showOptionBoxes(bool playSound, bool systemTray) override {
        optionBoxes = {playSound, systemTray};
    }
    void setDeviceCaption(const QString& text) override { deviceCaption = text; }

    MainPage page = MainPage::Start;
    std::map<Wizard, int> steps{{Wizard::Backup, 0}, {Wizard::Restore, 0}};
    std::map<ActionPage, NextButtonLook> looks;
    std::map<ActionPage, bool> nextVisible;
    std::map<ActionPage, bool> backEnabled;
    std::map<ActionPage, bool> stopEnabled;
    std::map<ActionPage, bool> stopVisible;
    std::map<ActionPage, bool> startPageEnabled;
    std::map<ActionPage, bool> wizardButtonsVisible;
    std::map<ActionPage, bool> progressVisible;
    std::map<ActionPage, QString> progress;
    std::map<ActionPage, QStringList> captions; // every caption in turn
    std::map<ActionPage, int> bar;
    bool quickErase = false;
    bool eraseModeEnabled = true;
    QString caption;
    bool shown = false;
    bool ended = false;
    // At 96 dpi a pixel is 1440 / 96 = 15 twips: 1280 x 15 = 19200 and 960 x 15 = 14400.
    QSizeF screen{19200, 14400}; // 1280 x 960 pixels at 96 dpi
    std::optional<PlacementOnScreen> placed;
    // currentPlacement returns this value; placeWindow records into placed and leaves it
    // unchanged.
    WindowPlacement placement{0, 300, 450, 15000, 10500};
    std::optional<std::pair<bool, bool>> optionBoxes; // sound, tray
    QString deviceCaption;
    std::optional<bool> restoreErrorsShownAtFit;

private:
    QStringList& log_;
    const ShellState& shell_;
};

} // namespace core
