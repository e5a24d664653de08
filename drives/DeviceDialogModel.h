#pragma once
// The device settings dialog without its widgets: what its controls show and what each of
// them does. It shows the stored device settings, fills its seven drive lists from a scan of
// the recorders at its first activation and on a rescan, opens and closes trays, and on
// closing validates and writes the settings. Every way of closing saves; a refused
// validation or a settings file that cannot be read or written keeps the dialog open, so it
// is never left without saving valid settings.

#include "drives/RecorderList.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace core {
class BusyPointer;
class EventPump;
class Launcher;
class MessagePrompt;
class ProgramContext;
struct DeviceSettings;
struct RecorderSets;
struct UiGate;
} // namespace core

namespace drives {

class Recorders;

// The drive lists: the single-drive list, the several-drives lists 1 to 5, the autoloader's.
enum class DriveListId { Single = 0, Multi1, Multi2, Multi3, Multi4, Multi5, Autoloader };
inline constexpr int kDriveListCount = 7;

enum class SpeedListId { ReadCd = 0, ReadDvd, WriteCd, WriteDvd };

enum class DeviceCheck {
    SingleEject = 0,
    SingleSkipEjectFirst,
    MultiEject,
    MultiSkipEjectFirst,
    AutoloaderBadDisc
};

// The lists' entry for no drive.
inline const QString kNoDrive = QStringLiteral("Nil");

struct DriveChoice {
    QStringList entries;
    QList<QChar> letters; // each entry's drive letter; none for "Nil"
    int chosen = -1;

    // The chosen entry's text; "" while the list is empty.
    QString shown() const;
    // The chosen entry's drive letter; none for "Nil" or while the list is empty.
    QChar letter() const;
};

// One member per control (group) of the dialog.
struct DeviceDialogForm {
    int mode = 0;                // the chosen device mode option
    int page = 0;                // the tab page shown
    std::array<int, 4> speeds{}; // by SpeedListId
    std::array<DriveChoice, kDriveListCount> drives;
    std::array<bool, 5> checks{};      // by DeviceCheck
    std::array<int, 2> errorMax{};     // positions of "1" to "5": several drives, autoloader
    std::array<QString, 5> commands;   // the autoloader's command lines
    std::array<bool, 6> trayButtons{}; // Eject and Close Tray of the single list, lists 1-5
    bool rescanEnabled = true;
};

struct DeviceDialogServices {
    core::ProgramContext& context; // the saved settings are read into it
    core::UiGate& gate;            // a scan holds actionBusy
    core::RecorderSets& recorderSets;
    Recorders& recorders;
    core::MessagePrompt& prompt;
    core::EventPump& pump;
    core::BusyPointer* busy;
    core::Launcher& launcher;
};

class DeviceDialogModel {
public:
    explicit DeviceDialogModel(const DeviceDialogServices& services);

    const DeviceDialogForm& form() const { return form_; }
    // The recorders the dialog's last scan found.
    int foundRecorders() const { return found_; }
    // The autoloader page has its controls in the main program; the restore kit keeps the
    // mode and an empty page, and no scan fills its drive list.
    bool hasAutoloaderPage() const;

    // Called after every change of what the controls show, and when a control should take
    // the input focus.
    std::function<void()> onChanged;
    std::function<void(DriveListId)> onFocus;

    // The stored settings into the controls; the drive lists stay empty until the first
    // activation.
    void loadSettingsIntoForm();
    // The first activation scans the recorders; one recorder found chooses single-drive mode.
    void windowActivated();
    // Refills the drive lists from a new scan, each choosing its remembered drive; keepMode
    // false lets a single recorder choose single-drive mode.
    void refreshDriveLists(bool keepMode);
    // The position to choose for a remembered drive (only its letter counts) in a list whose
    // recorders start at position 1 - offset: offset 1 for the lists without "Nil", 0 for the
    // lists that offer "Nil" first. 0 when it is not among the recorders.
    int findDriveListIndex(const QString& storedDrive, int offset) const;
    void updateTrayButtons();
    // Opens (close false) or closes the tray of the recorder with that letter.
    void ejectOrCloseTray(QChar letter, bool close);
    // OK, the close box and Esc: validates the choices and writes every key, whatever the
    // mode; false, with its message, when refused or when the settings file cannot be read
    // or written (the dialog stays open with the choices). While the first activation is
    // still listing the recorders it is refused without a message.
    bool saveDeviceSettings();

    // The user's actions.
    void chooseMode(int mode);
    void showPage(int page);
    void chooseDrive(DriveListId list, int index);
    void chooseSpeed(SpeedListId list, int index);
    void chooseErrorMax(int list, int index); // 0 several drives, 1 autoloader
    void setChecked(DeviceCheck box, bool checked);
    void setCommand(int line, const QString& text);
    void ejectTray(DriveListId list);
    void closeTray(DriveListId list);
    // "Reset CD/DVD Drive": the stored drives are remembered again, the lists refilled and
    // the recorders found told in a message.
    void refreshDrives();
    void helpRequested();

private:
    DriveChoice& drive(DriveListId list) { return form_.drives[static_cast<std::size_t>(list)]; }
    void rememberStoredDrives();
    core::DeviceSettings settingsFromForm() const;
    // Writes every key into the settings file; why it failed, or "" when it is written.
    QString writeSettings() const;
    bool validate();
    void trayAction(DriveListId list, bool close);
    void changed();
    void focus(DriveListId list);

    DeviceDialogServices s_;
    DeviceDialogForm form_;
    std::array<QString, kDriveListCount> remembered_;
    int found_ = 0;
    bool activated_ = false;
    bool scanned_ = false; // the first activation has filled the drive lists
    bool scanning_ = false;
    bool rescanning_ = false;
};

} // namespace drives
