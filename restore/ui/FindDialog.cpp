/*
 * Builds the modal find dialog around a FindNameForm. The name box starts with the form's start
 * text, and Find is enabled only while FindNameForm::canFind accepts the name. A click hands the
 * name and the case box to FindNameForm::find: a match accepts the dialog, and no match leaves it
 * open for another try. DialogFindPrompt runs it on the stack and ignores the dialog's result, so
 * only the form learns the outcome.
 */
#include "restore/ui/FindDialog.h"

#include "core/ui/DialogPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace restore::ui {

namespace {

// Right of and above the screen centre, in twips.
constexpr double kRightTwips = 1700;
constexpr double kUpTwips = 300;

} // namespace

FindDialog::FindDialog(FindNameForm& form, QWidget* parent)
    : QDialog(parent), form_(form), name_(new QLineEdit(form.startText())),
      matchCase_(new QCheckBox(kFindCaseCaption)), find_(new QPushButton(QStringLiteral("&Find"))),
      cancel_(new QPushButton(QStringLiteral("&Cancel"))) {
    setWindowTitle(kFindDialogTitle);
    setModal(true);
    name_->setObjectName(QStringLiteral("txName"));
    auto* picture = new QLabel;
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(size));
    auto* description = new QLabel(kFindDescription);
    description->setWordWrap(true);

    auto* fields = new QGridLayout;
    fields->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    fields->addWidget(description, 0, 1, 1, 2);
    fields->addWidget(new QLabel(kFindNameLabel), 1, 1);
    fields->addWidget(name_, 1, 2);
    fields->addWidget(matchCase_, 2, 2);
    fields->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(find_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Made default once inside the dialog, which takes no earlier word for it; the name is
    // typed first.
    find_->setDefault(true);
    name_->setFocus();

    // Runs on every text change and once now, so Find starts disabled when the start text can't be
    // searched.
    const auto updateFindButton = [this] {
        find_->setEnabled(FindNameForm::canFind(name_->text()));
    };
    connect(name_, &QLineEdit::textChanged, this, updateFindButton);
    updateFindButton();
    connect(find_, &QPushButton::clicked, this, &FindDialog::findClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Offsets the dialog from the screen centre by the two twip constants.
    core::placeDialogOnScreen(*this, -kRightTwips, kUpTwips);
}

void FindDialog::findClicked() {
    // Ignores a click that arrives while the name can't be searched.
    if (!find_->isEnabled())
        return;
    if (form_.find(name_->text(), matchCase_->isChecked())) {
        accept();
        return;
    }
    // No match: focus returns to the name, and its first 200 characters are selected so that
    // typing replaces it.
    name_->setFocus(Qt::OtherFocusReason);
    name_->setSelection(0, 200);
}

void DialogFindPrompt::runFindDialog(FindNameForm& form) {
    FindDialog dialog(form, parent_);
    dialog.exec();
}

} // namespace restore::ui
