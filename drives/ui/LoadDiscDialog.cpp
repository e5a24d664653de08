/*
 * Shows a LoadDiscController's prompt as a Qt dialog and passes each user action to the
 * controller. The controller's state arrives as a LoadDiscForm. On onChanged, showController
 * copies it into the prompt, disc range, skip-blank box, note, status, drive grid and command bar.
 * onClose ends the dialog with the controller's accepted result, while the close box and Esc close
 * it only when the controller allows. The first show queues windowActivated, and the destructor
 * clears both callbacks.
 */
#include "drives/ui/LoadDiscDialog.h"

#include "core/ui/DialogPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace drives::ui {

namespace {

// Right of the screen's centre and above it, beside the main window's lists.
constexpr double kLeftTwips = -800;
constexpr double kUpTwips = 350;

// Fills a disc-number box with the entries 1 to count and selects the 1-based disc shown,
// rebuilding the items only when their number changes. Example: count 4 and shown 3 give the
// entries 1-4 with the third selected; a shown of 0 selects nothing.
void fillDiscNumbers(QComboBox& list, int count, int shown) {
    if (list.count() != count) {
        list.clear();
        for (int disc = 1; disc <= count; ++disc)
            list.addItem(QString::number(disc));
    }
    list.setCurrentIndex(shown - 1);
}

// A cell holding a row's button: the view shows its cell widgets itself, so the button is
// hidden inside it for a row without a drive.
QWidget* buttonCell(QPushButton* button) {
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    QSizePolicy policy = button->sizePolicy();
    // A hidden button keeps its room, so the Eject and Close columns keep their width when rows
    // have no drive.
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return cell;
}

} // namespace

LoadDiscDialog::LoadDiscDialog(LoadDiscController& controller, const QString& resourceFolder,
                               QWidget* parent)
    : QDialog(parent), controller_(controller), resourceFolder_(resourceFolder),
      prompt_(new QLabel), skipBlank_(new QCheckBox(QStringLiteral("Skip blank disc"))),
      noteRow_(new QWidget), note_(new QLabel), status_(new QLabel) {
    setWindowTitle(QStringLiteral("Load Disc"));
    prompt_->setWordWrap(true);
    QFont bold = prompt_->font();
    bold.setBold(true);
    prompt_->setFont(bold);

    auto* noteLayout = new QHBoxLayout(noteRow_);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    auto* infoIcon = new QLabel;
    infoIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    noteLayout->addWidget(infoIcon);
    note_->setWordWrap(true);
    noteLayout->addWidget(note_, 1);
    // The status line keeps its room, so the grid does not jump while the drives work.
    QSizePolicy statusPolicy = status_->sizePolicy();
    statusPolicy.setRetainSizeWhenHidden(true);
    status_->setSizePolicy(statusPolicy);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(buildRange());
    layout->addWidget(skipBlank_);
    layout->addWidget(noteRow_);
    layout->addWidget(status_);
    layout->addWidget(buildGrid(), 1);
    layout->addWidget(buildCommands());

    // clicked fires only for user clicks, so showController's setChecked is not sent back to the
    // controller.
    connect(skipBlank_, &QCheckBox::clicked, this,
            [this](bool ticked) { controller_.skipBlankTicked(ticked); });
    controller_.onChanged = [this] {
        showController();
    };
    // done bypasses reject, so a close the controller asks for skips the mayClose check.
    controller_.onClose = [this] {
        done(controller_.accepted() ? QDialog::Accepted : QDialog::Rejected);
    };
    // Enter presses OK: a button becomes the dialog's default only once it is inside the dialog,
    // else the dialog takes the first push button in the tab order (row 1's Eject) when shown.
    ok_->setDefault(true);
    // Fills every widget from the current form before the first show. All builders have run by
    // now, so each pointer it touches is set.
    showController();
    ok_->setFocus();
    core::placeDialogOnScreen(*this, kLeftTwips, kUpTwips);
}

LoadDiscDialog::~LoadDiscDialog() {
    // Both callbacks capture this, so they are cleared before the dialog goes away.
    controller_.onChanged = nullptr;
    controller_.onClose = nullptr;
}

QWidget* LoadDiscDialog::buildRange() {
    range_ = new QWidget;
    auto* row = new QHBoxLayout(range_);
    row->setContentsMargins(0, 0, 0, 0);
    fromCaption_ = new QLabel;
    from_ = new QComboBox;
    toCaption_ = new QLabel(QStringLiteral("to backup disc #"));
    to_ = new QComboBox;
    row->addWidget(fromCaption_);
    row->addWidget(from_);
    row->addSpacing(12);
    row->addWidget(toCaption_);
    row->addWidget(to_);
    row->addStretch(1);
    // activated fires only for a user choice. The index is 0-based, so picking the third entry
    // sends disc 3.
    connect(from_, &QComboBox::activated, this,
            [this](int index) { controller_.firstDiscChosen(index + 1); });
    connect(to_, &QComboBox::activated, this,
            [this](int index) { controller_.lastDiscChosen(index + 1); });
    return range_;
}

QWidget* LoadDiscDialog::buildGrid() {
    // One table row per drive slot, with four columns: drive, name and the two tray buttons.
    grid_ = new QTableWidget(kLoadDiscRows, 4);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Drive"), QStringLiteral("Drive Name"),
                                      QStringLiteral("Eject"), QStringLiteral("Close\nTray")});
    grid_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    grid_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->verticalHeader()->hide();
    // The grid is read-only: it allows no editing, no selection and takes no focus of its own.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    // Tab goes from the rows' buttons on to the dialog's, not round the grid's cells.
    grid_->setTabKeyNavigation(false);
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // Columns 0 and 1 get items whose text showController sets. Columns 2 and 3 hold each row's
    // buttons, wrapped by buttonCell.
    for (int row = 0; row < kLoadDiscRows; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == 0 ? Qt::AlignCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter);
            grid_->setItem(row, column, item);
        }
        auto* eject = new QPushButton(QStringLiteral("Eject"));
        auto* close = new QPushButton(QStringLiteral("Close"));
        // Keeping the buttons in arrays lets showController hide both buttons of a row that has no
        // drive.
        eject_[static_cast<std::size_t>(row)] = eject;
        close_[static_cast<std::size_t>(row)] = close;
        grid_->setCellWidget(row, 2, buttonCell(eject));
        grid_->setCellWidget(row, 3, buttonCell(close));
        connect(eject, &QPushButton::clicked, this, [this, row] {
            controller_.ejectTrayOfRow(row);
            grid_->setFocus();
        });
        connect(close, &QPushButton::clicked, this, [this, row] {
            controller_.closeTrayOfRow(row);
            grid_->setFocus();
        });
    }
    grid_->setMinimumWidth(480);
    return grid_;
}

QWidget* LoadDiscDialog::buildCommands() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The command bar is disabled while the drives work; Stop stands outside it.
    commands_ = new QWidget;
    auto* commands = new QHBoxLayout(commands_);
    commands->setContentsMargins(0, 0, 0, 0);
    setDevice_ = new QPushButton(QStringLiteral("Click to set device"));
    ejectAll_ = new QPushButton(QStringLiteral("&Eject All Tray"));
    closeAll_ = new QPushButton(QStringLiteral("&Close All Tray"));
    ok_ = new QPushButton(QStringLiteral("&OK"));
    commands->addWidget(setDevice_);
    commands->addStretch(1);
    commands->addWidget(ejectAll_);
    commands->addWidget(closeAll_);
    commands->addWidget(ok_);
    // Stop has no text here; showController sets it from form.stopCaption on every redraw.
    stop_ = new QPushButton;
    row->addWidget(commands_, 1);
    row->addWidget(stop_);
    connect(setDevice_, &QPushButton::clicked, this, [this] { controller_.openDeviceSettings(); });
    connect(ejectAll_, &QPushButton::clicked, this, [this] { controller_.ejectAllTrays(); });
    connect(closeAll_, &QPushButton::clicked, this, [this] { controller_.closeAllTrays(); });
    connect(ok_, &QPushButton::clicked, this, [this] { controller_.confirm(); });
    connect(stop_, &QPushButton::clicked, this, [this] { controller_.stopAction(); });
    return bar;
}

// Changes the set-device button's icon only when the mode differs from the last one shown. Mode 0
// uses the single-drive load picture and mode 1 the multiple-drive one. Any other mode, or a
// missing picture file, falls back to the device icon.
void LoadDiscDialog::showDevicePicture(int mode) {
    if (mode == shownDeviceMode_)
        return;
    shownDeviceMode_ = mode;
    QString picture;
    if (mode == 0)
        picture = resourceFolder_ + QStringLiteral("/pictures/SingleDrive_load.bmp");
    else if (mode == 1)
        picture = resourceFolder_ + QStringLiteral("/pictures/MultipleDrives_load.bmp");
    // Example: mode 2 leaves picture empty, so the button gets device.svg without a file check.
    const QIcon icon = !picture.isEmpty() && QFileInfo::exists(picture)
                           ? QIcon(QPixmap(picture))
                           : QIcon(resourceFolder_ + QStringLiteral("/icons/device.svg"));
    setDevice_->setIcon(icon);
    setDevice_->setIconSize(QSize(32, 32));
}

// Redraws every widget from the controller's current form, so one call after any change brings the
// whole dialog up to date.
void LoadDiscDialog::showController() {
    const LoadDiscForm& form = controller_.form();
    prompt_->setText(form.prompt);
    stop_->setText(form.stopCaption);

    range_->setVisible(form.rangeShown);
    fromCaption_->setText(form.fromCaption);
    toCaption_->setVisible(form.toShown);
    to_->setVisible(form.toShown);
    {
        // The blockers keep the disc lists from emitting signals while they are refilled and
        // reselected.
        const QSignalBlocker blockFrom(from_);
        const QSignalBlocker blockTo(to_);
        fillDiscNumbers(*from_, form.discCount, form.fromDisc);
        fillDiscNumbers(*to_, form.discCount, form.toDisc);
    }
    skipBlank_->setVisible(form.skipBlankShown);
    skipBlank_->setChecked(form.skipBlank);
    noteRow_->setVisible(!form.discNote.isEmpty());
    note_->setText(form.discNote);
    status_->setText(form.status);
    status_->setVisible(form.statusShown);

    for (int row = 0; row < kLoadDiscRows; ++row) {
        const LoadDiscRow& drive = form.rows[static_cast<std::size_t>(row)];
        // Both texts of every row are set from the form, and hasDrive decides whether the row's
        // buttons show.
        grid_->item(row, 0)->setText(drive.drive());
        grid_->item(row, 1)->setText(drive.name);
        eject_[static_cast<std::size_t>(row)]->setVisible(drive.hasDrive());
        close_[static_cast<std::size_t>(row)]->setVisible(drive.hasDrive());
    }
    // While the drives work the focus leaves the disabled buttons for the next control that
    // takes it (Stop, where Enter would stop the action); it goes back where it was, or to OK.
    if (!form.commandsEnabled && commands_->isEnabled())
        focusBeforeWork_ = focusWidget();
    // Both transitions are read before setEnabled below changes the bar. The focus is saved only
    // as the bar goes from enabled to disabled, and restored only as it comes back. Example: if
    // the bar is disabled while Eject All has the focus, Eject All is saved; once the bar is
    // enabled again it gets the focus back if it is still enabled and visible, otherwise OK does.
    const bool commandsBack = form.commandsEnabled && !commands_->isEnabled();
    grid_->setEnabled(form.commandsEnabled);
    commands_->setEnabled(form.commandsEnabled);
    ok_->setEnabled(form.okEnabled);
    if (commandsBack) {
        QWidget* before = focusBeforeWork_;
        (before && before->isEnabled() && before->isVisible() ? before : ok_)->setFocus();
    }
    // Inside the bar, Eject All and Close All are enabled on their own flags but shown or hidden
    // together.
    ejectAll_->setEnabled(form.ejectAllEnabled);
    closeAll_->setEnabled(form.closeAllEnabled);
    ejectAll_->setVisible(form.trayAllShown);
    closeAll_->setVisible(form.trayAllShown);
    showDevicePicture(form.deviceMode);
}

void LoadDiscDialog::reject() {
    // Closes when the controller is already closed or mayClose agrees; otherwise Esc and the close
    // box do nothing.
    if (controller_.closed() || controller_.mayClose())
        QDialog::reject();
}

void LoadDiscDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag limits the activation to the first show, so a dialog shown again does not list the
    // drives again.
    if (activationQueued_)
        return;
    // A zero-delay singleShot runs after the show event has been handled, and with this as context
    // the call is dropped if the dialog is destroyed first.
    activationQueued_ = true;
    // The drives are listed once the dialog is up.
    QTimer::singleShot(0, this, [this] { controller_.windowActivated(); });
}

} // namespace drives::ui
