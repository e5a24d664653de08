#pragma once
// "Device Settings": the device mode with a page per mode, the recorders of each mode, the
// read and write speeds, the eject options, the failed-disc maxima and the autoloader's
// command lines; tray buttons beside the drive lists and a rescan of the recorders. A view
// over DeviceDialogModel: OK, the close box and Esc all save, and a refused save keeps the
// dialog open. F1 opens the help on device modes.

#include "drives/DeviceDialogModel.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace drives::ui {

class DeviceDialog final : public QDialog {
    Q_OBJECT

public:
    // resourceFolder: where the pictures of the modes may be (pictures/SingleDrive.bmp,
    // pictures/MultipleDrives.bmp, and the restore kit's pictures/Autoloader.bmp).
    DeviceDialog(DeviceDialogModel& model, const QString& resourceFolder,
                 QWidget* parent = nullptr);
    ~DeviceDialog() override;

    QComboBox* driveList(DriveListId list) const {
        return driveLists_[static_cast<std::size_t>(list)];
    }
    QComboBox* speedList(SpeedListId list) const {
        return speedLists_[static_cast<std::size_t>(list)];
    }
    QComboBox* errorMaxList(int list) const {
        return errorMaxLists_[static_cast<std::size_t>(list)];
    }
    QCheckBox* checkBox(DeviceCheck box) const { return checks_[static_cast<std::size_t>(box)]; }
    QLineEdit* commandLine(int line) const { return commands_[static_cast<std::size_t>(line)]; }
    // Eject and Close Tray of the single-drive list (row 0) and the several-drives rows 1-5.
    QPushButton* ejectButton(int row) const { return eject_[static_cast<std::size_t>(row)]; }
    QPushButton* closeTrayButton(int row) const { return close_[static_cast<std::size_t>(row)]; }
    QButtonGroup* modeOptions() const { return modes_; }
    QTabWidget* pages() const { return pages_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* rescanButton() const { return rescan_; }

    // The close box and Esc save like OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildModeRow();
    QWidget* buildSinglePage(const QString& resourceFolder);
    QWidget* buildMultiPage(const QString& resourceFolder);
    QWidget* buildAutoloaderPage(const QString& resourceFolder);
    QWidget* buildSpeeds();
    QWidget* buildButtons();
    void connectChoices();
    QComboBox* newDriveList(DriveListId list);
    void addTrayButtons(int row, DriveListId list, QGridLayout* layout, int gridRow);
    void showModel();

    DeviceDialogModel& model_;
    QButtonGroup* modes_;
    QTabWidget* pages_;
    std::array<QComboBox*, kDriveListCount> driveLists_{};
    std::array<QComboBox*, 4> speedLists_{};
    std::array<QComboBox*, 2> errorMaxLists_{};
    std::array<QCheckBox*, 5> checks_{};
    std::array<QLineEdit*, 5> commands_{};
    std::array<QPushButton*, 6> eject_{};
    std::array<QPushButton*, 6> close_{};
    QPushButton* ok_ = nullptr;
    QPushButton* rescan_ = nullptr;
    bool activationQueued_ = false;
};

} // namespace drives::ui
