#pragma once
// The load-disc dialog ("Load Disc") without its widgets: the prompt built from the request,
// the configured drives that the recorder list holds with their tray buttons, the automatic
// eject at the first activation, and OK, which closes open trays and checks once that a
// listed drive holds a ready disc. One controller per prompt. Its handlers let events through
// while they work; `Busy` keeps the dialog's own handlers from running inside one another, so
// Stop and the close box then only ask the running work to stop.

#include "drives/DiscPrompt.h"

#include <QString>

#include <array>
#include <functional>

namespace core {
class BusyPointer;
class EventLog;
class EventPump;
class MessagePrompt;
class ProgramContext;
struct RecorderSets;
struct ShellState;
} // namespace core

namespace drives {

class Recorders;

// One body row of the drive grid: the recorder's drive letter and name; blank without a drive.
struct LoadDiscRow {
    QChar letter;
    QString name;
    bool hasDrive() const { return !letter.isNull(); }
    // "E:", as the grid shows the drive; "" without one.
    QString drive() const { return hasDrive() ? letter + QStringLiteral(":") : QString(); }
};

inline constexpr int kLoadDiscRows = 5;

// What the dialog's controls show.
struct LoadDiscForm {
    QString prompt;
    QString stopCaption = QStringLiteral("&Stop");

    // The backup disc range of a burn: the lists offer 1 to discCount.
    bool rangeShown = false;
    QString fromCaption = QStringLiteral("Burn from backup disc #");
    bool toShown = true; // "to backup disc #" and its list
    int discCount = 0;
    int fromDisc = 0;
    int toDisc = 0;

    bool skipBlankShown = false;
    bool skipBlank = false;
    QString discNote; // shown with the information picture when not empty

    // The status line of drive work ("Detecting drive...").
    QString status;
    bool statusShown = false;

    std::array<LoadDiscRow, kLoadDiscRows> rows;

    bool commandsEnabled = false; // the command bar and the drive grid
    bool okEnabled = false;
    bool ejectAllEnabled = false;
    bool closeAllEnabled = false;
    bool trayAllShown = false; // "Eject All Tray" and "Close All Tray": several-drives mode
    int deviceMode = 0;        // the picture on "Click to set device"
};

struct LoadDiscServices {
    const core::ProgramContext& context;
    core::ShellState& shell;          // the erase prompt's "skip blank discs" box
    core::RecorderSets& recorderSets; // the drive grid lists the scanned ones in use
    Recorders& recorders;
    core::MessagePrompt& prompt;
    core::EventLog& eventLog;
    core::EventPump& pump;
    core::BusyPointer* busy; // may be null
    // The main window's device settings command.
    std::function<void()> openDeviceSettingsDialog;
};

inline const QString kDiscNotFoundTitle = QStringLiteral("Disc not Found");
inline const QString kDiscNotFoundText =
    QStringLiteral("Please make sure the disc is loaded and try again.");

class LoadDiscController {
public:
    LoadDiscController(const LoadDiscServices& services, const LoadDiscRequest& request);

    const LoadDiscForm& form() const { return form_; }
    // The trays the automatic eject of the first activation opens (at most).
    int ejectCount() const { return ejectCount_; }
    int listedDrives() const { return listedDrives_; }
    bool busy() const { return busy_; }

    // The dialog has closed: accepted (OK with a ready disc) or cancelled (Stop, the close box,
    // or a Stop during the drive check).
    bool closed() const { return closed_; }
    bool accepted() const { return accepted_; }
    // What the user answered; a cancel until the dialog closed accepted.
    LoadDiscAnswer answer() const { return answer_; }

    // After every change of what the controls show; when the dialog is to close.
    std::function<void()> onChanged;
    std::function<void()> onClose;

    // Opening: the eject options of the device mode, the event line and the prompt.
    void loadWindow();
    // The first activation (later ones do nothing): the drive grid, then the automatic eject.
    void windowActivated();

    void confirm();
    void stopAction();
    // The close box: false while work runs (the work is asked to stop instead).
    bool mayClose();
    void ejectAllTrays();
    void closeAllTrays();
    // The tray buttons of body row `row` (0 to 4).
    void ejectTrayOfRow(int row);
    void closeTrayOfRow(int row);
    // The range lists; the disc numbers they show.
    void firstDiscChosen(int disc);
    void lastDiscChosen(int disc);
    void skipBlankTicked(bool ticked);
    // "Click to set device": the device settings, then the prompt and the grid anew.
    void openDeviceSettings();

private:
    void buildLoadPrompt();
    void fillDriveGrid();
    void setDriveAction(const QString& text, bool visible);
    void enableDriveCommands(bool enabled);
    void ejectTrays(int count);
    void closeTrays(bool showText);
    void ejectOrCloseDrive(QChar letter, bool close);
    bool checkDiscsReady();
    // The erase check of a ready drive: the message when it writes no DVD kind and the disc
    // is no CD-RW; "" otherwise.
    QString eraseRefusal(QChar letter);
    void close(bool accepted);
    void changed();

    LoadDiscServices s_;
    LoadDiscRequest request_;
    LoadDiscForm form_;
    bool activated_ = false;
    bool busy_ = false;
    bool stopAsked_ = false;
    bool autoEject_ = false;
    bool skipFirstEject_ = false;
    int ejectCount_ = 0;
    int listedDrives_ = 0;
    bool closed_ = false;
    bool accepted_ = false;
    LoadDiscAnswer answer_ = LoadDiscAnswer::cancel();
};

} // namespace drives
