#pragma once
// The options panel in the start page's task pane: "Play sound to call attention" and
// "Minimize to system tray", the device mode with its caption (a click on it opens the
// device settings) and the device button.

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace shell::ui {

class StartOptionsPanel final : public QWidget {
    Q_OBJECT

public:
    explicit StartOptionsPanel(const QString& deviceIcon, QWidget* parent = nullptr);

    // The boxes as the settings read; nothing is announced.
    void showOptions(bool playSound, bool systemTray);
    void setDeviceCaption(const QString& caption);

    QCheckBox* optionBox(int index) const;
    QLabel* deviceCaption() const { return deviceName_; }
    QToolButton* deviceButton() const { return setDevice_; }

signals:
    // A click on an option box: 0 sound, 1 tray; its new state.
    void optionClicked(int index, bool ticked);
    void deviceCaptionClicked();
    void deviceButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* playSound_;
    QCheckBox* systemTray_;
    QLabel* deviceName_;
    QToolButton* setDevice_;
};

} // namespace shell::ui
