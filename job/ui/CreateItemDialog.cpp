/*
 * Gathers the kind, the name on disc and the full source path of an item that need not exist, and
 * hands them to the Create callback. Keys pass through RefusedKeyFilter, and edits pass through
 * dropRefusedCharacters, so the boxes never keep refused characters. OK is enabled only while
 * canCreateItem accepts both texts. confirm() then runs the full check against the job's contents:
 * a failure shows the error and focuses the box at fault, and a success calls create_ and closes
 * with accept().
 */
#include "job/ui/CreateItemDialog.h"

#include "core/system/MessagePrompt.h"
#include "core/ui/DialogPlacement.h"
#include "job/CreateItemRules.h"
#include "job/ui/RefusedKeyFilter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace job::ui {

namespace {

constexpr double kUpTwips = 500;
// The name box's minimum width in pixels; the vertical layout gives the path box the same width.
constexpr int kBoxWidth = 380;

} // namespace

CreateItemDialog::CreateItemDialog(const JobContents& contents, core::MessagePrompt& prompt,
                                   Create create, QWidget* parent)
    : QDialog(parent), contents_(contents), prompt_(prompt), create_(std::move(create)),
      file_(new QRadioButton(QStringLiteral("File"), this)),
      folder_(new QRadioButton(QStringLiteral("Folder"), this)), name_(new QLineEdit(this)),
      path_(new QLineEdit(this)), nameLabel_(new QLabel(this)), pathLabel_(new QLabel(this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this)) {
    setWindowTitle(QStringLiteral("Create Item"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Enter is refused by the boxes; only a click (or its key) presses OK.
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* types = new QButtonGroup(this);
    types->addButton(file_);
    types->addButton(folder_);
    // Only file_ is connected: in the exclusive group, choosing Folder also toggles File off, so
    // both choices reach typeChosen.
    connect(file_, &QRadioButton::toggled, this, [this] { typeChosen(); });

    name_->setMinimumWidth(kBoxWidth);
    // Pairs each box with its own refused characters, so one loop wires both boxes.
    const std::pair<QLineEdit*, const QString*> boxes[] = {{name_, &kCreateNameRefused},
                                                           {path_, &kCreatePathRefused}};
    for (const auto& entry : boxes) {
        QLineEdit* const box = entry.first;
        const QString* const refused = entry.second;
        // The filter is parented to its box and goes away with it.
        box->installEventFilter(new RefusedKeyFilter(*refused, true, box));
        // textEdited fires only on the user's edits, pasting included, so pasted refused
        // characters are stripped too. textChanged also follows text that is set in code.
        connect(box, &QLineEdit::textEdited, this, [this, box, refused](const QString& text) {
            dropRefusedCharacters(*box, text, *refused);
            updateCreateButton();
        });
        connect(box, &QLineEdit::textChanged, this, [this] { updateCreateButton(); });
    }
    connect(ok_, &QPushButton::clicked, this, &CreateItemDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Item type:"), this));
    typeRow->addWidget(file_);
    typeRow->addWidget(folder_);
    typeRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral(
            "Enter the data of nonexistent item which may be existing at backup run time: "),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addLayout(typeRow);
    layout->addWidget(nameLabel_);
    layout->addWidget(name_);
    layout->addWidget(pathLabel_);
    layout->addWidget(path_);
    layout->addLayout(buttons);

    // File is chosen before typeChosen() so the labels match. activated_ is still false, so no
    // focus is moved during construction.
    file_->setChecked(true);
    typeChosen();
    updateCreateButton();
    core::placeDialogOnScreen(*this, 0, kUpTwips);
}

void CreateItemDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // From the first show on, a change of type moves the focus to the name box.
    activated_ = true;
}

void CreateItemDialog::typeChosen() {
    const bool file = file_->isChecked();
    nameLabel_->setText(file ? QStringLiteral("File name on disc:")
                             : QStringLiteral("Folder name on disc:"));
    pathLabel_->setText(file ? QStringLiteral("Full path of the file:  (Including original file "
                                              "name)")
                             : QStringLiteral("Full path of the folder:"));
    if (activated_)
        name_->setFocus();
}

void CreateItemDialog::updateCreateButton() {
    // A quick test on the two texts alone; the full rules, including those checked against the
    // contents, run on OK.
    ok_->setEnabled(canCreateItem(name_->text(), path_->text()));
}

void CreateItemDialog::confirm() {
    const ItemKind kind = file_->isChecked() ? ItemKind::File : ItemKind::Folder;
    // An empty result means the item can be created.
    if (const std::optional<CreateItemError> error =
            checkCreateItem(kind, name_->text(), path_->text(), contents_)) {
        prompt_.ask(
            {error->text, error->title, core::MessageButtons::Ok, core::MessageIcon::Critical});
        (error->focus == CreateItemError::Box::Name ? name_ : path_)->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The values handed over are trimmed, and the path also passes through trimSourcePath, while
    // the check above was given the texts as typed. The wait cursor is restored before the dialog
    // closes.
    create_(kind, name_->text().trimmed(), trimSourcePath(path_->text().trimmed()));
    QApplication::restoreOverrideCursor();
    accept();
}

} // namespace job::ui
