/*
 * Builds the Default Options dialog and moves values between its controls and a
 * DefaultOptionsForm. The controls are three radio groups, two size combo boxes and check boxes,
 * and each radio group's button ids are the values the form stores. The constructor fills the
 * combo boxes, shows the form that showOptionsOnForm makes from the settings, and places the
 * dialog. Reset Default only shows resetDefaultOptions in the controls. Save writes the controls
 * into the settings, then has the store save and re-read its data before the dialog is accepted.
 */
#include "core/ui/DefaultOptionsDialog.h"

#include "core/program/InitDataStore.h"
#include "core/program/ProgramContext.h"
#include "core/system/BusyPointer.h"
#include "core/system/HelpTopics.h"
#include "core/ui/DialogPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

// Text colour of the description for the checked file system; the other description takes the
// palette's disabled text colour.
const QColor kSelectedDescription(0, 0, 128);

// The group keeps the id, which checkedId reports and setChecked looks up; the button gets its
// parent from the layout the caller adds it to.
QRadioButton* addOption(QButtonGroup& group, int id, const QString& caption) {
    auto* button = new QRadioButton(caption);
    group.addButton(button, id);
    return button;
}

QToolButton* questionMarkButton(const QString& picture) {
    auto* button = new QToolButton;
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    return button;
}

QLabel* wrappedLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is dropped while
// clearing and restored after; checkedId then reports -1.
void setChecked(QButtonGroup& group, int id) {
    if (QAbstractButton* button = group.button(id)) {
        button->setChecked(true);
        return;
    }
    // No option of the group stands for the value: none is selected.
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons())
        button->setChecked(false);
    group.setExclusive(true);
}

} // namespace

// The groups are owned by the dialog from the start; the other controls made here get a parent
// only when the build functions put them into layouts.
DefaultOptionsDialog::DefaultOptionsDialog(ProgramContext& context, InitDataStore& store,
                                           Launcher& launcher, BusyPointer* busy,
                                           const QString& iconFolder, QWidget* parent)
    : QDialog(parent), context_(context), store_(store), launcher_(launcher), busy_(busy),
      splitAndSpan_(new QButtonGroup(this)), fileSystem_(new QButtonGroup(this)),
      restoreOpt_(new QButtonGroup(this)), fileSize_(new QComboBox), discSize_(new QComboBox),
      finalizeDisc_(new QCheckBox(QStringLiteral("Finalize disc (No further writing possible)"))),
      autoErase_(new QCheckBox(
          QStringLiteral("Automatically erase non-empty rewritable disc (CD-RW, DVD-RW, DVD+RW)"))),
      skipError_(new QCheckBox(
          QStringLiteral("Automatically skip error file (Don't interrupt the backup action)"))),
      excludeTopFolder_(new QCheckBox(
          QStringLiteral("Don't include top level folder if there is only one folder specified"))),
      excludeEmptyFolder_(new QCheckBox(QStringLiteral("Don't backup empty folders"))),
      skipOpen_(new QCheckBox(QStringLiteral("Skip opened file"))),
      skipSystem_(new QCheckBox(QStringLiteral("Skip system file"))) {
    // Both help buttons share one picture, and they must exist before buildBackupGroup places them
    // in its layouts.
    setWindowTitle(QStringLiteral("Default Options"));
    const QString helpPicture = iconFolder + QStringLiteral("/help.svg");
    help_[0] = questionMarkButton(helpPicture);
    help_[1] = questionMarkButton(helpPicture);

    auto* header = new QHBoxLayout;
    auto* hand = new QLabel;
    hand->setPixmap(QIcon(iconFolder + QStringLiteral("/options.svg")).pixmap(32, 32));
    header->addWidget(hand);
    auto* title =
        new QLabel(QStringLiteral("Set default options for backup and restoration actions:"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(buildBackupGroup());
    layout->addWidget(buildRestoreGroup());
    // buildButtons creates save_, so it must run before save_ is used below.
    layout->addWidget(buildButtons());
    // Made default once inside the dialog, which takes no earlier word for it.
    save_->setDefault(true);
    save_->setFocus();

    // A toggle in either direction recolours both descriptions from the group's checked id.
    connect(fileSystem_, &QButtonGroup::idToggled, this,
            [this](int, bool) { showFileSystemDescriptions(); });
    connect(help_[0], &QToolButton::clicked, this,
            [this] { showHelpTopic(context_, kHelpSplitAndSpan, launcher_); });
    connect(help_[1], &QToolButton::clicked, this,
            [this] { showHelpTopic(context_, kHelpFolderOptions, launcher_); });

    // The items are added before showForm so that the form's indices have entries to select.
    for (const QString& size : fileSizeChoices())
        fileSize_->addItem(size);
    for (const QString& size : remainingSpaceChoices())
        discSize_->addItem(size);
    showForm(core::showOptionsOnForm(context_.settings()));
    placeDialogOnScreen(*this);
}

// Split-and-span id 0 keeps files whole and id 1 allows splitting under the two size conditions;
// file-system id 0 is Joliet and id 1 is UDF 1.50.
QWidget* DefaultOptionsDialog::buildBackupGroup() {
    auto* group = new QGroupBox(QStringLiteral("Backup to Disc"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(
        addOption(*splitAndSpan_, 0, QStringLiteral("Don't split any file if possible")));
    layout->addWidget(addOption(*splitAndSpan_, 1,
                                QStringLiteral("If a file is larger than the disc space "
                                               "remaining, put it on next disc, or split it and "
                                               "span across discs when:")));
    auto* sizes = new QGridLayout;
    // Indented 24 pixels under the second option, like the description labels; column 3 takes the
    // spare width so the combo boxes keep their size.
    sizes->setContentsMargins(24, 0, 0, 0);
    sizes->addWidget(new QLabel(QStringLiteral("the file is larger than")), 0, 0);
    sizes->addWidget(fileSize_, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("and the disc free space remaining is more than")),
                     1, 0);
    sizes->addWidget(discSize_, 1, 1);
    sizes->addWidget(help_[0], 1, 2);
    sizes->setColumnStretch(3, 1);
    layout->addLayout(sizes);

    auto* fileSystems = new QHBoxLayout;
    fileSystems->addWidget(new QLabel(QStringLiteral("Disc file system format:")));
    fileSystems->addWidget(addOption(*fileSystem_, 0, QStringLiteral("Joliet")));
    fileSystems->addWidget(addOption(*fileSystem_, 1, QStringLiteral("UDF 1.50")));
    fileSystems->addStretch(1);
    layout->addSpacing(4);
    layout->addLayout(fileSystems);
    descriptions_[0] = wrappedLabel(QStringLiteral(
        "An extension of the ISO 9660 Standard, allow disc to be recorded using long file "
        "names, the file size is limited to 2 GB (to backup, this software will automatically "
        "split large file to several 1 GB files which can be automatically merged to the "
        "original file by using \"Restore from Disc\" function)."));
    descriptions_[1] = wrappedLabel(QStringLiteral(
        "The Universal Disc Format can support long file names and the file size is not limited "
        "to 2 GB. An UDF file system disc can only be recorded/read by compatible CD/DVD drives "
        "and PC operating systems."));
    for (QLabel* description : descriptions_) {
        description->setContentsMargins(24, 0, 0, 0);
        layout->addWidget(description);
    }
    layout->addSpacing(4);
    layout->addWidget(finalizeDisc_);
    layout->addWidget(autoErase_);
    layout->addWidget(skipError_);
    auto* topFolder = new QHBoxLayout;
    topFolder->addWidget(excludeTopFolder_);
    topFolder->addWidget(help_[1]);
    topFolder->addStretch(1);
    layout->addLayout(topFolder);
    layout->addWidget(excludeEmptyFolder_);
    return group;
}

// Restore ids 0 to 3 are Replace ALL, Ask, Replace if older and Skip existing; the two check boxes
// sit in column 0 beside them.
QWidget* DefaultOptionsDialog::buildRestoreGroup() {
    auto* group = new QGroupBox(QStringLiteral("Restore from Disc"));
    auto* layout = new QGridLayout(group);
    layout->addWidget(skipOpen_, 0, 0);
    layout->addWidget(skipSystem_, 1, 0);
    layout->addWidget(addOption(*restoreOpt_, 0, QStringLiteral("Replace ALL")), 0, 1);
    layout->addWidget(
        addOption(*restoreOpt_, 1, QStringLiteral("Ask before replacing existing file")), 1, 1);
    layout->addWidget(
        addOption(*restoreOpt_, 2, QStringLiteral("Replace existing file if date is older ")), 2,
        1);
    layout->addWidget(addOption(*restoreOpt_, 3, QStringLiteral("Skip existing file")), 3, 1);
    layout->setHorizontalSpacing(40);
    layout->setColumnStretch(1, 1);
    return group;
}

// Reset changes only the controls, so Cancel after Reset still leaves the settings as they were.
QWidget* DefaultOptionsDialog::buildButtons() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    save_ = new QPushButton(QStringLiteral("&Save"));
    reset_ = new QPushButton(QStringLiteral("Reset &Default"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"));
    layout->addStretch(1);
    layout->addWidget(save_);
    layout->addWidget(reset_);
    layout->addWidget(cancel_);
    connect(save_, &QPushButton::clicked, this, &DefaultOptionsDialog::confirm);
    connect(reset_, &QPushButton::clicked, this, [this] { showForm(resetDefaultOptions()); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

// splitAndSpan is true for any state but id 0 checked, including none checked (-1). fileSystem is
// 0 only when Joliet is checked, so none checked reads as UDF. restoreOption passes -1 through
// when nothing is checked.
DefaultOptionsForm DefaultOptionsDialog::form() const {
    DefaultOptionsForm form;
    form.splitAndSpan = splitAndSpan_->checkedId() != 0;
    form.fileSizeIndex = fileSize_->currentIndex();
    form.discSizeIndex = discSize_->currentIndex();
    form.fileSystem = fileSystem_->checkedId() == 0 ? 0 : 1;
    form.finalizeDisc = finalizeDisc_->isChecked();
    form.autoErase = autoErase_->isChecked();
    form.skipError = skipError_->isChecked();
    form.excludeTopFolder = excludeTopFolder_->isChecked();
    form.excludeEmptyFolder = excludeEmptyFolder_->isChecked();
    form.skipOpen = skipOpen_->isChecked();
    form.skipSystem = skipSystem_->isChecked();
    form.restoreOption = restoreOpt_->checkedId();
    return form;
}

// A value that no option stands for leaves its group empty; the descriptions are recoloured last,
// for the file system now checked.
void DefaultOptionsDialog::showForm(const DefaultOptionsForm& form) {
    setChecked(*splitAndSpan_, form.splitAndSpan ? 1 : 0);
    finalizeDisc_->setChecked(form.finalizeDisc);
    autoErase_->setChecked(form.autoErase);
    excludeTopFolder_->setChecked(form.excludeTopFolder);
    excludeEmptyFolder_->setChecked(form.excludeEmptyFolder);
    setChecked(*fileSystem_, form.fileSystem);
    skipError_->setChecked(form.skipError);
    skipOpen_->setChecked(form.skipOpen);
    skipSystem_->setChecked(form.skipSystem);
    setChecked(*restoreOpt_, form.restoreOption);
    fileSize_->setCurrentIndex(form.fileSizeIndex);
    discSize_->setCurrentIndex(form.discSizeIndex);
    showFileSystemDescriptions();
}

// Only ids 0 and 1 exist, so with no file system checked (-1) both descriptions turn grey.
void DefaultOptionsDialog::showFileSystemDescriptions() {
    const int selected = fileSystem_->checkedId();
    const QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int i = 0; i < 2; ++i) {
        QLabel* description = descriptions_[static_cast<std::size_t>(i)];
        QPalette colours = description->palette();
        colours.setColor(QPalette::WindowText, i == selected ? kSelectedDescription : grey);
        description->setPalette(colours);
    }
}

// The busy pointer covers only the write, save and re-read, and ends before accept closes the
// dialog; the settings are edited in context_ before the store saves.
void DefaultOptionsDialog::confirm() {
    {
        BusyPointerScope busy(busy_);
        core::readOptionsFromForm(form(), context_.editSettings());
        store_.saveInitData();
        store_.readInitData();
    }
    accept();
}

// Plain F1 opens this dialog's help topic; Shift+F1 and all other keys go to QDialog, which
// handles Escape and Enter.
void DefaultOptionsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        showHelpTopic(context_, kHelpDefaultOptions, launcher_);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace core
