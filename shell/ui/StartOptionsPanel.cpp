/*
 * Builds the start pane's options panel: two option check boxes over a device area, with a bold,
 * wrapping caption beside a tool button. User actions become the panel's own signals. The boxes
 * forward `clicked`, not `toggled`, so showOptions can set them from the settings without sending
 * anything. The caption is a plain label, so an event filter turns a left-button release on it
 * into deviceCaptionClicked.
 */
#include "shell/ui/StartOptionsPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell::ui {

StartOptionsPanel::StartOptionsPanel(const QString& deviceIcon, QWidget* parent)
    : QWidget(parent), playSound_(new QCheckBox(QStringLiteral("Play sound to call attention"))),
      systemTray_(new QCheckBox(QStringLiteral("Minimize to system tray"))),
      deviceName_(new QLabel), setDevice_(new QToolButton) {
    // The design states, until the settings are read.
    playSound_->setChecked(true);
    systemTray_->setChecked(false);

    deviceName_->setWordWrap(true);
    deviceName_->setCursor(Qt::PointingHandCursor);
    deviceName_->installEventFilter(this);
    QFont bold = deviceName_->font();
    bold.setBold(true);
    deviceName_->setFont(bold);

    setDevice_->setIcon(QIcon(deviceIcon));
    setDevice_->setIconSize(QSize(32, 32));
    setDevice_->setAutoRaise(true);
    setDevice_->setToolTip(QStringLiteral("Click to set device"));

    auto* device = new QGridLayout;
    device->setContentsMargins(0, 0, 0, 0);
    device->addWidget(new QLabel(QStringLiteral("Device Mode:")), 0, 0);
    device->addWidget(deviceName_, 1, 0);
    // The button spans both rows, right-aligned. Column 0 takes all the spare width, so the
    // caption wraps instead of pushing the button away.
    device->addWidget(setDevice_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    device->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 4);
    layout->setSpacing(4);
    layout->addWidget(playSound_);
    layout->addWidget(systemTray_);
    layout->addSpacing(4);
    layout->addLayout(device);

    // Index 0 is the sound box and 1 the tray box, the same numbering optionBox uses.
    connect(playSound_, &QCheckBox::clicked, this,
            [this](bool ticked) { emit optionClicked(0, ticked); });
    connect(systemTray_, &QCheckBox::clicked, this,
            [this](bool ticked) { emit optionClicked(1, ticked); });
    connect(setDevice_, &QToolButton::clicked, this, &StartOptionsPanel::deviceButtonClicked);
}

void StartOptionsPanel::showOptions(bool playSound, bool systemTray) {
    playSound_->setChecked(playSound);
    systemTray_->setChecked(systemTray);
}

void StartOptionsPanel::setDeviceCaption(const QString& caption) {
    deviceName_->setText(caption);
}

QCheckBox* StartOptionsPanel::optionBox(int index) const {
    // Any index other than 0 or 1 gives nullptr.
    return index == 0 ? playSound_ : index == 1 ? systemTray_ : nullptr;
}

bool StartOptionsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == deviceName_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit deviceCaptionClicked();
        // Returning true consumes the release, so the label does nothing more with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shell::ui
