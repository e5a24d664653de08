#pragma once
// "Load Disc": the prompt, the backup disc range of a burn, "Skip blank disc" of an erase, a
// hint about the disc, the status of drive work, the five rows of configured drives with
// their Eject and Close buttons, and OK, Stop (or Cancel), Eject All Tray, Close All Tray and
// "Click to set device". A view over LoadDiscController; it decides nothing. Stop stays
// usable while the drives work, so the work can be asked to stop.

#include "drives/LoadDiscController.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace drives::ui {

class LoadDiscDialog final : public QDialog {
    Q_OBJECT

public:
    // resourceFolder: where the pictures of the device modes may be
    // (pictures/SingleDrive_load.bmp, pictures/MultipleDrives_load.bmp) and the icons are.
    LoadDiscDialog(LoadDiscController& controller, const QString& resourceFolder,
                   QWidget* parent = nullptr);
    ~LoadDiscDialog() override;

    QLabel* promptLabel() const { return prompt_; }
    QWidget* rangePanel() const { return range_; }
    QLabel* fromCaption() const { return fromCaption_; }
    QComboBox* fromList() const { return from_; }
    QComboBox* toList() const { return to_; }
    QCheckBox* skipBlankBox() const { return skipBlank_; }
    QLabel* discNoteLabel() const { return note_; }
    QLabel* statusLabel() const { return status_; }
    QTableWidget* driveGrid() const { return grid_; }
    QPushButton* ejectButton(int row) const { return eject_[static_cast<std::size_t>(row)]; }
    QPushButton* closeButton(int row) const { return close_[static_cast<std::size_t>(row)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* ejectAllButton() const { return ejectAll_; }
    QPushButton* closeAllButton() const { return closeAll_; }
    QPushButton* setDeviceButton() const { return setDevice_; }

    // The close box and Esc: refused while the drives work (the work is asked to stop).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildRange();
    QWidget* buildGrid();
    QWidget* buildCommands();
    void showController();
    void showDevicePicture(int mode);

    LoadDiscController& controller_;
    QString resourceFolder_;
    QLabel* prompt_;
    QWidget* range_ = nullptr;
    QLabel* fromCaption_ = nullptr;
    QComboBox* from_ = nullptr;
    QLabel* toCaption_ = nullptr;
    QComboBox* to_ = nullptr;
    QCheckBox* skipBlank_;
    QWidget* noteRow_;
    QLabel* note_;
    QLabel* status_;
    QTableWidget* grid_ = nullptr;
    std::array<QPushButton*, kLoadDiscRows> eject_{};
    std::array<QPushButton*, kLoadDiscRows> close_{};
    QWidget* commands_ = nullptr;
    QPushButton* setDevice_ = nullptr;
    QPushButton* ejectAll_ = nullptr;
    QPushButton* closeAll_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPointer<QWidget> focusBeforeWork_; // the focus when the drives began to work
    int shownDeviceMode_ = -1;
    bool activationQueued_ = false;
};

} // namespace drives::ui
