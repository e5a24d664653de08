/*
 * Builds the restore page's index panel: a title cell over the restore tree and three info lines,
 * the restore options, the restore-to row and a column of command buttons. Buttons call
 * RestorePageModel commands directly. The model's change signals run the show methods, which copy
 * its title, info, button states, target and options into the widgets. Option widgets write back
 * through readOptions, which sends a whole RestoreOptions to the model. The target box follows a
 * begin-and-accept exchange with the target cell, tracked by editingTarget_.
 */
#include "restore/ui/RestoreIndexPanel.h"

#include "restore/RestorePageModel.h"
#include "restore/ui/FloodCell.h"
#include "restore/ui/RestoreTreeView.h"
#include "restore/ui/RowIcons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace restore::ui {

namespace {

constexpr int kInfoIconSize = 16;

struct ButtonLook {
    QString caption;
    QString tip;
};

// In the order of RestoreIndexPanel::Button.
const std::array<ButtonLook, 9>& buttonLooks() {
    // Nine entries, one per button, indexed by the Button value; an empty tip leaves the button
    // without a tooltip.
    static const std::array<ButtonLook, 9> looks{{
        {QStringLiteral("&Load Backup Disc..."),
         QStringLiteral("Load the backup disc #1 into drive")},
        {QStringLiteral("&Read Backup Index"),
         QStringLiteral("Read backup index from current drive")},
        {QStringLiteral("&Select All"), QString()},
        {QStringLiteral("In&vert Select"), QString()},
        {QStringLiteral("E&xpand"), QString()},
        {QStringLiteral("C&ollapse"), QString()},
        {QStringLiteral("F&ind..."), QStringLiteral("Find specific file name")},
        {QStringLiteral("Find Nex&t"), QString()},
        {QStringLiteral("&Browse..."),
         QStringLiteral("Select where you want the files to be restored to")},
    }};
    return looks;
}

} // namespace

RestoreIndexPanel::RestoreIndexPanel(RestorePageModel& page, QWidget* parent)
    : QWidget(parent), page_(page), icons_(std::make_unique<RowIcons>()) {
    // The buttons are made first because buildTargetRow and buildButtonColumn fetch them by
    // button(), and bindPage runs last because it needs every widget built.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new QPushButton(buttonLooks()[i].caption);
        buttons_[i]->setToolTip(buttonLooks()[i].tip);
    }
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(buildTreeArea(), 1);
    left->addWidget(buildOptions());
    left->addWidget(new QLabel(QStringLiteral("Restore to:")));
    left->addWidget(buildTargetRow());

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buildButtonColumn());
    bindPage();
}

RestoreIndexPanel::~RestoreIndexPanel() = default;

// Button values index buttons_ in the order of buttonLooks.
QPushButton* RestoreIndexPanel::button(Button which) const {
    return buttons_[static_cast<std::size_t>(which)];
}

QWidget* RestoreIndexPanel::buildTreeArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    // No spacing, so the title cell sits directly on the tree.
    column->setSpacing(0);
    title_ = new FloodCell;
    title_->setObjectName(QStringLiteral("vsBackupIndex"));
    tree_ = new RestoreTreeView(page_);
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("vsBackupInfo"));
    auto* lines = new QGridLayout(info);
    lines->setContentsMargins(2, 2, 2, 2);
    // Three info lines, each an icon cell and a plain-text label, kept in infoIcons_ and
    // infoTexts_ for showInfo.
    for (int row = 0; row < 3; ++row) {
        auto* icon = new QLabel;
        icon->setFixedSize(kInfoIconSize, kInfoIconSize);
        auto* text = new QLabel;
        text->setTextFormat(Qt::PlainText);
        lines->addWidget(icon, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        lines->addWidget(text, row, 1);
        infoIcons_[static_cast<std::size_t>(row)] = icon;
        infoTexts_[static_cast<std::size_t>(row)] = text;
    }
    lines->setColumnStretch(1, 1);
    column->addWidget(title_);
    column->addWidget(tree_, 1);
    column->addWidget(info);
    return area;
}

QWidget* RestoreIndexPanel::buildTargetRow() {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // The folder picture stands in the cell before the path, where the cursor never goes.
    auto* picture = new QLabel;
    picture->setPixmap(icons_->folder().pixmap(kInfoIconSize, kInfoIconSize));
    target_ = new QLineEdit;
    target_->setObjectName(QStringLiteral("txRestoreTo"));
    line->addWidget(picture);
    line->addWidget(target_, 1);
    // Browse stands at the end of this row, not in the button column.
    line->addWidget(button(Button::Browse));
    return row;
}

QWidget* RestoreIndexPanel::buildButtonColumn() {
    auto* column = new QWidget;
    auto* buttons = new QVBoxLayout(column);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Every button but Browse, top to bottom, with the spare height left below them.
    for (Button which : {Button::LoadDisc, Button::ReadIndex, Button::SelectAll, Button::Invert,
                         Button::Expand, Button::Collapse, Button::Find, Button::FindNext})
        buttons->addWidget(button(which));
    buttons->addStretch(1);
    return column;
}

QWidget* RestoreIndexPanel::buildOptions() {
    // The replace modes beside the three boxes.
    auto* frame = new QGroupBox(kRestoreOptionsCaption);
    frame->setObjectName(QStringLiteral("frmRestoreOptions"));
    auto* options = new QGridLayout(frame);
    // One radio per replace mode in column 0; each mode's value is its row and its index in
    // replaceModes_, which both showOptions and readOptions rely on.
    for (std::size_t i = 0; i < replaceModes_.size(); ++i) {
        replaceModes_[i] = new QRadioButton(kReplaceModeCaptions[i]);
        options->addWidget(replaceModes_[i], static_cast<int>(i), 0);
    }
    onlyFiles_ = new QCheckBox(kOnlyRestoreFileCaption);
    skipSystem_ = new QCheckBox(kSkipSystemCaption);
    skipOpen_ = new QCheckBox(kSkipOpenCaption);
    int row = 0;
    // The three boxes fill rows 0 to 2 of column 1.
    for (QCheckBox* box : {onlyFiles_, skipSystem_, skipOpen_})
        options->addWidget(box, row++, 1);
    options->setColumnStretch(1, 1);
    return frame;
}

void RestoreIndexPanel::bindPage() {
    RestorePageModel& page = page_;
    // Each command button calls one parameterless RestorePageModel method.
    const std::pair<Button, void (RestorePageModel::*)()> commands[] = {
        {Button::LoadDisc, &RestorePageModel::loadDiscs},
        {Button::ReadIndex, &RestorePageModel::readIndexFromDiscs},
        {Button::SelectAll, &RestorePageModel::selectAllRestoreItems},
        {Button::Invert, &RestorePageModel::invertSelection},
        {Button::Expand, &RestorePageModel::expandTree},
        {Button::Collapse, &RestorePageModel::collapseRestoreTree},
        {Button::Find, &RestorePageModel::openFind},
        {Button::FindNext, &RestorePageModel::findNextMatch},
    };
    // command gets its own capture because a lambda can't capture a structured binding before
    // C++20; the page is held by reference, as page_ is.
    for (const auto& [which, command] : commands)
        connect(button(which), &QPushButton::clicked, this,
                [&page, command = command] { (page.*command)(); });
    connect(button(Button::Browse), &QPushButton::clicked, this,
            [&page] { page.target().browseRestoreFolder(); });
    // textEdited comes only from the user's typing, not from setText, so showTarget never opens an
    // edit.
    connect(target_, &QLineEdit::textEdited, this, &RestoreIndexPanel::targetEditStarted);
    connect(target_, &QLineEdit::editingFinished, this, &RestoreIndexPanel::targetEdited);
    for (QAbstractButton* option :
         {static_cast<QAbstractButton*>(onlyFiles_), static_cast<QAbstractButton*>(skipSystem_),
          static_cast<QAbstractButton*>(skipOpen_)})
        connect(option, &QAbstractButton::toggled, this, &RestoreIndexPanel::readOptions);
    // Switching radios fires toggled on both the old and the new button; each call reads every
    // widget afresh.
    for (QRadioButton* option : replaceModes_)
        connect(option, &QAbstractButton::toggled, this, &RestoreIndexPanel::readOptions);

    connect(&page, &RestorePageModel::titleChanged, this, &RestoreIndexPanel::showTitle);
    connect(&page, &RestorePageModel::infoChanged, this, &RestoreIndexPanel::showInfo);
    connect(&page, &RestorePageModel::buttonsChanged, this, &RestoreIndexPanel::showButtons);
    connect(&page, &RestorePageModel::optionsChanged, this, &RestoreIndexPanel::showOptions);
    connect(&page.target(), &RestoreTargetCell::changed, this, &RestoreIndexPanel::showTarget);
    connect(&page, &RestorePageModel::loadDiscFocusRequested, this,
            [this] { button(Button::LoadDisc)->setFocus(Qt::OtherFocusReason); });
    // Fills the widgets from the model's present state before any change signal arrives.
    showTitle();
    showInfo();
    showButtons();
    showTarget();
    showOptions();
}

void RestoreIndexPanel::showTitle() {
    title_->setTitle(page_.title(), page_.floodPercent());
}

void RestoreIndexPanel::showInfo() {
    // An empty pixmap clears the icon cells when the model hides the info icons.
    const QPixmap picture = page_.infoIconsShown()
                                ? icons_->information().pixmap(kInfoIconSize, kInfoIconSize)
                                : QPixmap();
    for (std::size_t row = 0; row < infoTexts_.size(); ++row) {
        infoTexts_[row]->setText(page_.infoLine(static_cast<int>(row)));
        infoIcons_[row]->setPixmap(picture);
    }
}

// Leaves Load Disc, Read Index and Browse as they are.
void RestoreIndexPanel::showButtons() {
    const RestoreButtonStates& states = page_.buttons();
    button(Button::SelectAll)->setEnabled(states.selectAll);
    button(Button::Invert)->setEnabled(states.invert);
    button(Button::Expand)->setEnabled(states.expand);
    button(Button::Collapse)->setEnabled(states.collapse);
    button(Button::Find)->setEnabled(states.find);
    button(Button::FindNext)->setEnabled(states.findNext);
}

void RestoreIndexPanel::showTarget() {
    const RestoreTargetCell& target = page_.target();
    // Sets the text only when it differs, because setText moves the cursor and drops the
    // selection.
    if (target_->text() != target.text())
        target_->setText(target.text());
    target_->setToolTip(target.toolTip());
}

void RestoreIndexPanel::showOptions() {
    const RestoreOptions& options = page_.options();
    // Blocks the signals of all seven widgets, so setting them doesn't run readOptions and write
    // the same options back.
    const QSignalBlocker blocks[] = {
        QSignalBlocker(replaceModes_[0]), QSignalBlocker(replaceModes_[1]),
        QSignalBlocker(replaceModes_[2]), QSignalBlocker(replaceModes_[3]),
        QSignalBlocker(onlyFiles_),       QSignalBlocker(skipSystem_),
        QSignalBlocker(skipOpen_)};
    // restoreMode must be 0 to 3 to index the four radios.
    replaceModes_[static_cast<std::size_t>(options.restoreMode)]->setChecked(true);
    onlyFiles_->setChecked(options.onlyRestoreFile);
    skipSystem_->setChecked(options.skipSystem);
    skipOpen_->setChecked(options.skipOpen);
}

void RestoreIndexPanel::readOptions() {
    RestoreOptions options = page_.options();
    // The last checked radio sets the mode; if none is checked, the model's mode stays.
    for (std::size_t i = 0; i < replaceModes_.size(); ++i) {
        if (replaceModes_[i]->isChecked())
            options.restoreMode = static_cast<ReplaceMode>(i);
    }
    options.onlyRestoreFile = onlyFiles_->isChecked();
    options.skipSystem = skipSystem_->isChecked();
    options.skipOpen = skipOpen_->isChecked();
    page_.setOptions(options);
}

void RestoreIndexPanel::targetEditStarted() {
    if (editingTarget_)
        return;
    // The user's first change opens the edit; while an action runs it is taken back.
    editingTarget_ = page_.target().beginRestoreTargetEdit();
    // Refused: showing the model's text again undoes the typed change, and the next keystroke asks
    // anew.
    if (!editingTarget_)
        target_->setText(page_.target().text());
}

void RestoreIndexPanel::targetEdited() {
    // The message box of a refused folder takes the focus, which ends the edit once more:
    // only an open edit is taken.
    if (!editingTarget_)
        return;
    editingTarget_ = false;
    // A true result asks for the box to be reopened; the box is first reset to the model's text.
    const bool reopen = page_.target().acceptRestoreTarget(target_->text());
    showTarget();
    if (reopen) {
        // Focus and a full selection let the user retype the path at once.
        target_->setFocus(Qt::OtherFocusReason);
        target_->selectAll();
    }
}

} // namespace restore::ui
