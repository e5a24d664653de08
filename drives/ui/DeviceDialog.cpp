/*
 * Builds the Device Settings window over a DeviceDialogModel and keeps the two in step both ways.
 * Each build step stores its widgets in a per-kind array indexed like the model's form, and each
 * widget's user signal calls the matching model method. The model answers through onChanged, and
 * showModel copies the whole form back into the widgets with their signals blocked, so a redraw
 * never feeds a choice back to the model. The constructor sets the callbacks before
 * loadSettingsIntoForm, the first show queues windowActivated, and the destructor clears both
 * callbacks.
 */
#include "drives/ui/DeviceDialog.h"

#include "core/ui/DialogPlacement.h"
#include "drives/SpeedChoices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace drives::ui {

namespace {

// 150 twips right of the screen's centre.
constexpr double kRightOfCentreTwips = -150;

// Rows 0-4 of the multiple-drive page, in order. Their tray buttons use slots 1-5 of the tray
// arrays, because slot 0 belongs to the single-drive list.
constexpr std::array<DriveListId, 5> kMultiLists{DriveListId::Multi1, DriveListId::Multi2,
                                                 DriveListId::Multi3, DriveListId::Multi4,
                                                 DriveListId::Multi5};

// The picture of a mode, when the resource folder holds it.
QLabel* modePicture(const QString& file) {
    // A missing file gives no label, and pageWith then puts the controls alone on the page.
    if (!QFileInfo::exists(file))
        return nullptr;
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(file));
    picture->setAlignment(Qt::AlignTop);
    return picture;
}

// A page with the mode's picture (when there is one) to the left of its controls.
QWidget* pageWith(QLabel* picture, QLayout* controls) {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    if (picture)
        layout->addWidget(picture);
    // Stretch factor 1 gives the controls all the width the picture does not need.
    layout->addLayout(controls, 1);
    return page;
}

// Puts a model drive list into a combo box with the box's signals blocked, so neither the rebuild
// nor the new index calls chooseDrive back. The items are replaced only when the texts differ in
// count or in any entry. An equal list is left alone and only its current index moves. Example:
// the box already shows the same two entries and chosen is 1, so it keeps them and selects the
// second. A chosen of -1 leaves nothing selected.
void showEntries(QComboBox& list, const QStringList& entries, int chosen) {
    const QSignalBlocker quiet(&list);
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.itemText(i);
    if (shown != entries) {
        list.clear();
        list.addItems(entries);
    }
    list.setCurrentIndex(chosen);
}

} // namespace

DeviceDialog::DeviceDialog(DeviceDialogModel& model, const QString& resourceFolder, QWidget* parent)
    : QDialog(parent), model_(model), modes_(new QButtonGroup(this)), pages_(new QTabWidget) {
    setWindowTitle(QStringLiteral("Device Settings"));

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(QIcon(resourceFolder + QStringLiteral("/icons/device.svg")).pixmap(32, 32));
    header->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Select and set CD/DVD writer drive:"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);

    // The pages are built before connectChoices, which connects the check boxes and error lists
    // they create. Adding the first tab emits currentChanged before anything is connected, so the
    // model hears nothing then. Tab indexes 0-2 are the page numbers that showModel sets from
    // form.page and that showPage receives.
    pages_->addTab(buildSinglePage(resourceFolder), QStringLiteral("Single-Drive"));
    pages_->addTab(buildMultiPage(resourceFolder), QStringLiteral("Multiple-Drive"));
    pages_->addTab(buildAutoloaderPage(resourceFolder), QStringLiteral("Autoloader"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(buildModeRow());
    layout->addWidget(pages_);
    layout->addWidget(buildSpeeds());
    // buildButtons creates ok_ and rescan_, so it must run before ok_ is used below.
    layout->addWidget(buildButtons());
    // Enter presses OK: a button becomes the dialog's default only once it is inside the dialog,
    // else the dialog takes the first push button in the tab order (an Eject) when shown.
    ok_->setDefault(true);
    ok_->setFocus();

    // Runs after every page and the speed row exist. The error lists get their items there before
    // they are connected, so filling them reports nothing to the model.
    connectChoices();
    // The callbacks are set before loadSettingsIntoForm, so a change reported while the settings
    // load already reaches showModel.
    model_.onChanged = [this] {
        showModel();
    };
    model_.onFocus = [this](DriveListId list) {
        // Moves the keyboard focus to the combo box of the drive list the model names.
        driveList(list)->setFocus();
    };
    model_.loadSettingsIntoForm();
    // Placed last, once the layout and its contents are complete.
    core::placeDialogOnScreen(*this, kRightOfCentreTwips, 0);
}

QWidget* DeviceDialog::buildModeRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Device Mode:")));
    const QString words[] = {QStringLiteral("Single-drive"), QStringLiteral("Multiple-drive"),
                             QStringLiteral("Autoloader")};
    for (int mode = 0; mode < 3; ++mode) {
        auto* option = new QRadioButton(words[mode]);
        // The button id is the mode number: chooseMode gets it on a click, and showModel finds the
        // button to check by form.mode.
        modes_->addButton(option, mode);
        layout->addWidget(option);
    }
    layout->addStretch(1);
    // idClicked fires only for user clicks, not for the setChecked call in showModel.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int mode) { model_.chooseMode(mode); });
    return row;
}

QComboBox* DeviceDialog::newDriveList(DriveListId list) {
    auto* combo = new QComboBox;
    combo->setMinimumContentsLength(28);
    // Stored at the list's enum value, which is also its index into form.drives in showModel.
    driveLists_[static_cast<std::size_t>(list)] = combo;
    // currentIndexChanged also fires for changes made in code, which is why showEntries blocks the
    // box's signals.
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this, list](int index) { model_.chooseDrive(list, index); });
    return combo;
}

// row is the slot in the tray-button arrays: 0 for the single drive, 1-5 for the several drives.
// gridRow is the layout row, which on the multiple-drive page is one less.
void DeviceDialog::addTrayButtons(int row, DriveListId list, QGridLayout* layout, int gridRow) {
    auto* eject = new QPushButton(QStringLiteral("Eject"));
    auto* close = new QPushButton(QStringLiteral("Close Tray"));
    eject_[static_cast<std::size_t>(row)] = eject;
    close_[static_cast<std::size_t>(row)] = close;
    // Columns 2 and 3, to the right of the drive list in column 1.
    layout->addWidget(eject, gridRow, 2);
    layout->addWidget(close, gridRow, 3);
    // Each button captures its list id, so the model learns which drive's tray to move.
    connect(eject, &QPushButton::clicked, this, [this, list] { model_.ejectTray(list); });
    connect(close, &QPushButton::clicked, this, [this, list] { model_.closeTray(list); });
}

QWidget* DeviceDialog::buildSinglePage(const QString& resourceFolder) {
    auto* controls = new QVBoxLayout;
    auto* drive = new QGridLayout;
    drive->addWidget(new QLabel(QStringLiteral("Drive:")), 0, 0);
    drive->addWidget(newDriveList(DriveListId::Single), 0, 1);
    drive->setColumnStretch(1, 1);
    controls->addLayout(drive);
    checks_[static_cast<std::size_t>(DeviceCheck::SingleEject)] = new QCheckBox(
        QStringLiteral("Automatically eject the tray for loading and unloading disc"));
    checks_[static_cast<std::size_t>(DeviceCheck::SingleSkipEjectFirst)] =
        new QCheckBox(QStringLiteral("Skip ejecting the tray for loading the first disc"));
    controls->addWidget(checks_[static_cast<std::size_t>(DeviceCheck::SingleEject)]);
    controls->addWidget(checks_[static_cast<std::size_t>(DeviceCheck::SingleSkipEjectFirst)]);
    controls->addStretch(1);
    addTrayButtons(0, DriveListId::Single, drive, 0);
    return pageWith(modePicture(resourceFolder + QStringLiteral("/pictures/SingleDrive.bmp")),
                    controls);
}

QWidget* DeviceDialog::buildMultiPage(const QString& resourceFolder) {
    auto* controls = new QVBoxLayout;
    auto* drives = new QGridLayout;
    drives->setColumnStretch(1, 1);
    controls->addLayout(drives);
    checks_[static_cast<std::size_t>(DeviceCheck::MultiEject)] = new QCheckBox(
        QStringLiteral("Automatically eject the tray for loading and unloading disc"));
    checks_[static_cast<std::size_t>(DeviceCheck::MultiSkipEjectFirst)] =
        new QCheckBox(QStringLiteral("Skip ejecting the tray for loading the first disc"));
    controls->addWidget(checks_[static_cast<std::size_t>(DeviceCheck::MultiEject)]);
    controls->addWidget(checks_[static_cast<std::size_t>(DeviceCheck::MultiSkipEjectFirst)]);
    auto* errors = new QHBoxLayout;
    errors->addWidget(new QLabel(QStringLiteral("Stop action on disc burning error counted:")));
    // Slot 0 is this page's error limit and slot 1 the autoloader page's. Both get their items in
    // connectChoices.
    errorMaxLists_[0] = new QComboBox;
    errors->addWidget(errorMaxLists_[0]);
    errors->addStretch(1);
    controls->addLayout(errors);
    controls->addStretch(1);
    for (int row = 0; row < 5; ++row) {
        const DriveListId list = kMultiLists[static_cast<std::size_t>(row)];
        drives->addWidget(new QLabel(QStringLiteral("Drive-%1:").arg(row + 1)), row, 0);
        drives->addWidget(newDriveList(list), row, 1);
        // Grid row r holds Drive-(r+1) and tray slot r+1; for example, r = 0 is Drive-1 with slot
        // 1.
        addTrayButtons(row + 1, list, drives, row);
    }
    return pageWith(modePicture(resourceFolder + QStringLiteral("/pictures/MultipleDrives.bmp")),
                    controls);
}

QWidget* DeviceDialog::buildAutoloaderPage(const QString& resourceFolder) {
    // The restore kit's page keeps only its picture: the controls are made, so the dialog
    // shows the model alike in both programs, but they never show there.
    auto* controlsBox = new QWidget;
    auto* controls = new QVBoxLayout(controlsBox);
    controls->setContentsMargins(0, 0, 0, 0);
    auto* drive = new QHBoxLayout;
    drive->addWidget(new QLabel(QStringLiteral("Autoloader Drive:")));
    drive->addWidget(newDriveList(DriveListId::Autoloader), 1);
    controls->addLayout(drive);
    controls->addWidget(new QLabel(QStringLiteral("Autoloader Command Line:")));
    for (int line = 0; line < 5; ++line) {
        auto* command = new QLineEdit;
        // The line index 0-4 is both the index into form.commands and the line number passed to
        // setCommand.
        commands_[static_cast<std::size_t>(line)] = command;
        controls->addWidget(command);
        // textEdited fires only for typing, not for setText, so showModel can fill the line
        // without the model hearing it again.
        connect(command, &QLineEdit::textEdited, this,
                [this, line](const QString& text) { model_.setCommand(line, text); });
    }
    controls->addWidget(
        new QLabel(QStringLiteral("The command lines are kept and shown only: the program never "
                                  "runs them.")));
    auto* errors = new QHBoxLayout;
    errors->addWidget(
        new QLabel(QStringLiteral("Stop automatic action on disc burning error counted:")));
    errorMaxLists_[1] = new QComboBox;
    errors->addWidget(errorMaxLists_[1]);
    errors->addStretch(1);
    controls->addLayout(errors);
    checks_[static_cast<std::size_t>(DeviceCheck::AutoloaderBadDisc)] =
        new QCheckBox(QStringLiteral("Automatically remove bad disc from normal disc output"));
    controls->addWidget(checks_[static_cast<std::size_t>(DeviceCheck::AutoloaderBadDisc)]);
    controls->addStretch(1);
    auto* page = new QVBoxLayout;
    page->addWidget(controlsBox);
    // With hasAutoloaderPage the controls show and no picture is added. Otherwise the controls are
    // hidden, a stretch takes their room, and the picture stands on the left.
    if (model_.hasAutoloaderPage())
        return pageWith(nullptr, page);
    controlsBox->hide();
    page->addStretch(1);
    return pageWith(modePicture(resourceFolder + QStringLiteral("/pictures/Autoloader.bmp")), page);
}

void DeviceDialog::connectChoices() {
    // The array index is cast to DeviceCheck, so the slots must follow that enum's order, as the
    // page builders fill them.
    for (std::size_t box = 0; box < checks_.size(); ++box)
        connect(checks_[box], &QCheckBox::toggled, this, [this, box](bool checked) {
            model_.setChecked(static_cast<DeviceCheck>(box), checked);
        });
    // Both error lists get the entries 1 to 5, and the model receives the index, so choosing entry
    // "3" sends 2.
    for (int list = 0; list < 2; ++list) {
        QComboBox* combo = errorMaxLists_[static_cast<std::size_t>(list)];
        // Items are added before the connect, so the index change caused by the first item never
        // reaches chooseErrorMax.
        for (int errors = 1; errors <= 5; ++errors)
            combo->addItem(QString::number(errors));
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, list](int index) { model_.chooseErrorMax(list, index); });
    }
    // Tab changes made by the user go to showPage; showModel's own setCurrentIndex is blocked.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { model_.showPage(page); });
}

QWidget* DeviceDialog::buildSpeeds() {
    auto* group = new QWidget;
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adds one speed list: the CD or DVD label at the given column and the box at the next. The
    // items come from speedListEntries before the connect, so filling the box reports nothing.
    const auto addList = [&](SpeedListId id, SpeedKind kind, int row, int column) {
        auto* combo = new QComboBox;
        combo->addItems(speedListEntries(kind));
        speedLists_[static_cast<std::size_t>(id)] = combo;
        layout->addWidget(
            new QLabel(kind == SpeedKind::Cd ? QStringLiteral("CD") : QStringLiteral("DVD")), row,
            column);
        layout->addWidget(combo, row, column + 1);
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, id](int index) { model_.chooseSpeed(id, index); });
    };
    layout->addWidget(new QLabel(QStringLiteral("Disc read speed:")), 0, 0);
    addList(SpeedListId::ReadCd, SpeedKind::Cd, 0, 1);
    addList(SpeedListId::ReadDvd, SpeedKind::Dvd, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("Disc write speed:")), 1, 0);
    addList(SpeedListId::WriteCd, SpeedKind::Cd, 1, 1);
    addList(SpeedListId::WriteDvd, SpeedKind::Dvd, 1, 3);
    // Column 5, after the two label-and-box pairs in columns 1-4, takes the spare width so the
    // lists keep their own size.
    layout->setColumnStretch(5, 1);
    return group;
}

QWidget* DeviceDialog::buildButtons() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    rescan_ = new QPushButton(QStringLiteral("Reset CD/DVD &Drive"));
    ok_ = new QPushButton(QStringLiteral("&OK"));
    layout->addWidget(rescan_);
    layout->addStretch(1);
    layout->addWidget(ok_);
    connect(rescan_, &QPushButton::clicked, this, [this] { model_.refreshDrives(); });
    // accept runs only when saveDeviceSettings returns true; a refused save leaves the dialog
    // open.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (model_.saveDeviceSettings())
            accept();
    });
    return row;
}

// Copies the model's whole form into the widgets, each group with its signals blocked. The
// exceptions are the command lines and the buttons, whose only model links are textEdited and
// clicked, and these calls fire neither.
void DeviceDialog::showModel() {
    const DeviceDialogForm& form = model_.form();
    {
        const QSignalBlocker quietModes(modes_);
        const QSignalBlocker quietPages(pages_);
        // A mode with no button, such as one outside 0-2, leaves the check marks as they are.
        if (QAbstractButton* option = modes_->button(form.mode))
            option->setChecked(true);
        pages_->setCurrentIndex(form.page);
    }
    for (std::size_t list = 0; list < driveLists_.size(); ++list)
        showEntries(*driveLists_[list], form.drives[list].entries, form.drives[list].chosen);
    for (std::size_t list = 0; list < speedLists_.size(); ++list) {
        const QSignalBlocker quiet(speedLists_[list]);
        speedLists_[list]->setCurrentIndex(form.speeds[list]);
    }
    for (std::size_t list = 0; list < errorMaxLists_.size(); ++list) {
        const QSignalBlocker quiet(errorMaxLists_[list]);
        errorMaxLists_[list]->setCurrentIndex(form.errorMax[list]);
    }
    for (std::size_t box = 0; box < checks_.size(); ++box) {
        const QSignalBlocker quiet(checks_[box]);
        checks_[box]->setChecked(form.checks[box]);
    }
    // Text is set only when it differs, so a line the user is typing in keeps its cursor when the
    // model's form echoes the edit.
    for (std::size_t line = 0; line < commands_.size(); ++line)
        if (commands_[line]->text() != form.commands[line])
            commands_[line]->setText(form.commands[line]);
    for (std::size_t row = 0; row < eject_.size(); ++row) {
        // One flag per tray row enables both Eject and Close Tray of that row.
        eject_[row]->setEnabled(form.trayButtons[row]);
        close_[row]->setEnabled(form.trayButtons[row]);
    }
    rescan_->setEnabled(form.rescanEnabled);
    // repaint draws at once instead of at the next pass of the event loop, so the new state is on
    // screen even while the caller keeps working.
    if (isVisible())
        repaint();
}

DeviceDialog::~DeviceDialog() {
    // Both callbacks capture this; clearing them stops the model from calling into a destroyed
    // dialog.
    model_.onChanged = nullptr;
    model_.onFocus = nullptr;
}

void DeviceDialog::reject() {
    // When the save is refused the dialog stays open, as with OK.
    if (model_.saveDeviceSettings())
        QDialog::reject();
}

void DeviceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag limits the activation to the first show, so a dialog hidden and shown again does
    // not rescan.
    if (activationQueued_)
        return;
    // A zero-delay singleShot runs after the show event has been handled. With this as context,
    // the call is dropped if the dialog is destroyed first.
    activationQueued_ = true;
    // The recorders are scanned once the dialog is up.
    QTimer::singleShot(0, this, [this] { model_.windowActivated(); });
}

void DeviceDialog::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Only F1 with none of Shift, Ctrl or Alt opens the help. Every other key, including F1 with
    // one of them, goes to QDialog, which turns Esc into reject.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & modifiers)) {
        model_.helpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace drives::ui
