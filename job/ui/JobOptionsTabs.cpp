/*
 * Builds three tab pages whose controls show one job's options and send the user's changes to the
 * editor. Each control reacts only to its user signal (activated, idClicked, clicked, textEdited
 * or focus-out), which calls an editor setter through user(), and user() then calls refresh().
 * refresh() reads the job's options back into every control and also runs whenever the job emits
 * optionsChanged. It writes a control only when its shown value differs, with that control's
 * signals blocked. The third tab is added without a caption, and refresh() sets it from the
 * split-and-span setting.
 */
#include "job/ui/JobOptionsTabs.h"

#include "core/settings/ProgramSettings.h"
#include "core/system/HelpTopics.h"
#include "job/BackupJob.h"
#include "job/JobOptionRules.h"
#include "job/JobOptionsEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace job::ui {

namespace {

// Index of the split-and-span page, the third addTab in the constructor, whose caption refresh()
// rewrites.
constexpr int kSplitTab = 2;

// Leaves the box untouched when it already shows the value, and blocks its signals while setting
// it, so showing an option is not treated as a user change.
void showChecked(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked)
        return;
    const QSignalBlocker quiet(box);
    box->setChecked(ticked);
}

// Same as showChecked for a combo's selected entry.
void showIndex(QComboBox* combo, int index) {
    if (combo->currentIndex() == index)
        return;
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
}

// Comparing first matters while the user types: textEdited leads to refresh(), and rewriting
// identical text through setEditText would move the line edit's cursor. The text is rewritten only
// when the editor's rules left something different from what was typed.
void showEditText(QComboBox* combo, const QString& text) {
    if (combo->currentText() == text)
        return;
    const QSignalBlocker quiet(combo);
    combo->setEditText(text);
}

// An id with no button in the group does nothing. Only the wanted button is checked, and the
// exclusive group unchecks the other one.
void showButton(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id); button && !button->isChecked()) {
        const QSignalBlocker quiet(button);
        button->setChecked(true);
    }
}

// NoInsert keeps typed text out of the preset list, so the list always holds only the presets.
QComboBox* editableCombo(const QStringList& presets) {
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(presets);
    return combo;
}

} // namespace

// The order of addTab calls fixes the tab indexes, and kSplitTab relies on it.
JobOptionsTabs::JobOptionsTabs(BackupJob& job, JobOptionsEditor& editor, QWidget* parent)
    : QTabWidget(parent), job_(job), editor_(editor) {
    addTab(buildBackupOptions(), QStringLiteral("Backup Options"));
    addTab(buildFileFilters(), QStringLiteral("File Filters"));
    addTab(buildSplitAndSpan(), QString());
    // Changes made outside these tabs reach the controls through this connection, and the
    // refresh() below fills them once at start.
    connect(&job_, &BackupJob::optionsChanged, this, &JobOptionsTabs::refresh);
    refresh();
}

// Every user edit runs the change and then refresh(). If the editor's rules refuse or adjust a
// value, the control at once shows what was kept rather than what was entered.
template <typename Change>
void JobOptionsTabs::user(Change change) {
    change();
    refresh();
}

QWidget* JobOptionsTabs::buildBackupOptions() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    discType_ = new QComboBox;
    discType_->addItems(discTypeNames());
    auto* discLabel = new QLabel(QStringLiteral("Disc type:"));
    discLabel->setBuddy(discType_);
    // activated fires only on the user's choice, so showIndex in refresh() never calls back here.
    // The row index is taken as the DiscType value, so discTypeNames must list the types in enum
    // order.
    connect(discType_, &QComboBox::activated, this, [this](int index) {
        user([&] { editor_.setDiscType(static_cast<DiscType>(index)); });
    });

    backupType_ = new QButtonGroup(page);
    auto* full = new QRadioButton(QStringLiteral("Full backup"));
    auto* differential = new QRadioButton(QStringLiteral("Differential backup"));
    // The button ids are the BackupType values, so idClicked and showButton in refresh() use the
    // same numbering.
    backupType_->addButton(full, static_cast<int>(BackupType::Full));
    backupType_->addButton(differential, static_cast<int>(BackupType::Differential));
    connect(backupType_, &QButtonGroup::idClicked, this,
            [this](int id) { user([&] { editor_.setBackupType(static_cast<BackupType>(id)); }); });

    // Makes a captioned check box whose user click passes its new state to the given editor
    // setter. clicked is not emitted by setChecked, so refresh() does not trigger it.
    const auto box = [this](const QString& caption, void (JobOptionsEditor::*set)(bool)) {
        auto* check = new QCheckBox(caption);
        connect(check, &QCheckBox::clicked, this,
                [this, set](bool ticked) { user([&] { (editor_.*set)(ticked); }); });
        return check;
    };
    burnBackupIndex_ = box(QStringLiteral("Burn backup index onto first backup disc"),
                           &JobOptionsEditor::setBurnBackupIndex);
    burnMendloft_ = box(QStringLiteral("Burn Mendloft Installer onto first backup disc"),
                        &JobOptionsEditor::setBurnMendloft);
    autoErase_ = box(QStringLiteral("Automatically erase non-empty rewritable disc"),
                     &JobOptionsEditor::setAutoErase);
    finalizeDisc_ = box(QStringLiteral("Finalize disc (No further writing possible)"),
                        &JobOptionsEditor::setFinalizeDisc);

    layout->addWidget(discLabel, 0, 0);
    layout->addWidget(discType_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Backup type:")), 1, 0);
    layout->addWidget(full, 1, 1);
    layout->addWidget(differential, 1, 2);
    layout->addWidget(burnBackupIndex_, 0, 3);
    layout->addWidget(burnMendloft_, 1, 3);
    layout->addWidget(autoErase_, 2, 3);
    layout->addWidget(finalizeDisc_, 3, 3);
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(4, 1);
    return page;
}

QWidget* JobOptionsTabs::buildFileFilters() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    include_ = editableCombo(includeFilterPresets());
    // Typing and picking a preset both set the include filter: textEdited covers keystrokes and
    // activated covers the drop-down list.
    connect(include_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { user([&] { editor_.setIncludeFilter(text); }); });
    connect(include_, &QComboBox::activated, this, [this](int index) {
        user([&] { editor_.setIncludeFilter(include_->itemText(index)); });
    });
    exclude_ = editableCombo(excludeFilterPresets());
    connect(exclude_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { user([&] { editor_.setExcludeFilter(text); }); });
    connect(exclude_, &QComboBox::activated, this, [this](int index) {
        user([&] { editor_.setExcludeFilter(exclude_->itemText(index)); });
    });
    // The exclude box's line edit is watched for losing focus, handled in eventFilter.
    exclude_->lineEdit()->installEventFilter(this);

    dateFilter_ = new QCheckBox;
    connect(dateFilter_, &QCheckBox::clicked, this,
            [this](bool ticked) { user([&] { editor_.setDateFilter(ticked); }); });
    dateLabel_ = new QLabel(QStringLiteral("Limit file last modified date to recent"));
    days_ = new QLineEdit;
    // The width fits five zeros of the current font plus 12 pixels of margin.
    days_->setMaxLength(kDayBoxMaxLength);
    days_->setFixedWidth(days_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    days_->setAlignment(Qt::AlignRight);
    // The raw text goes to the editor. refresh() then shows the stored day count as a number and
    // rewrites the box only if that differs from the text.
    connect(days_, &QLineEdit::textEdited, this,
            [this](const QString& text) { user([&] { editor_.setDayText(text); }); });
    daysLabel_ = new QLabel(QStringLiteral("days"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateFilter_);
    dateRow->addWidget(dateLabel_);
    dateRow->addWidget(days_);
    dateRow->addWidget(daysLabel_);
    dateRow->addStretch(1);

    auto* attributeRow = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("Read-Only"), QStringLiteral("Hidden"),
                                  QStringLiteral("System"), QStringLiteral("Compressed")};
    // The loop index is the FileAttribute value, so the captions follow the enum order, and the
    // count 4 matches the attributes_ array.
    for (int i = 0; i < 4; ++i) {
        attributes_[i] = new QCheckBox(captions[i]);
        connect(attributes_[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
            user([&] { editor_.setAttribute(static_cast<FileAttribute>(i), ticked); });
        });
        attributeRow->addWidget(attributes_[i]);
    }
    attributeRow->addStretch(1);

    layout->addWidget(new QLabel(QStringLiteral("Including file pattern filter:  (* = ALL)")), 0,
                      0);
    layout->addWidget(include_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Excluding file pattern filter:")), 1, 0);
    layout->addWidget(exclude_, 1, 1);
    layout->addLayout(dateRow, 2, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("File-attributes filter:  (Uncheck to exclude)")),
                      3, 0);
    layout->addLayout(attributeRow, 3, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);
    return page;
}

QWidget* JobOptionsTabs::buildSplitAndSpan() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    splitAndSpan_ = new QButtonGroup(page);
    auto* off = new QRadioButton(QStringLiteral("Don't split any file if possible"));
    auto* on = new QRadioButton(
        QStringLiteral("If a file is larger than the disc space remaining, put it on next disc, "
                       "or split it and span across discs when:"));
    // Ids 0 and 1 stand for split-and-span off and on, and refresh() maps the option's bool to the
    // same ids.
    splitAndSpan_->addButton(off, 0);
    splitAndSpan_->addButton(on, 1);
    connect(splitAndSpan_, &QButtonGroup::idClicked, this,
            [this](int id) { user([&] { editor_.setSplitAndSpan(id == 1); }); });

    fileSize_ = new QComboBox;
    fileSize_->addItems(core::fileSizeChoices());
    connect(fileSize_, &QComboBox::activated, this,
            [this](int index) { user([&] { editor_.setFileSizeIndex(index); }); });
    discSize_ = new QComboBox;
    discSize_->addItems(core::remainingSpaceChoices());
    connect(discSize_, &QComboBox::activated, this,
            [this](int index) { user([&] { editor_.setDiscSizeIndex(index); }); });

    auto* help = new QPushButton(QStringLiteral("?"));
    // The help button is sized to its "?" plus 24 pixels.
    help->setFixedWidth(help->fontMetrics().horizontalAdvance(QStringLiteral("?")) + 24);
    connect(help, &QPushButton::clicked, this,
            [this] { emit helpRequested(core::kHelpSplitAndSpan); });

    layout->addWidget(off, 0, 0, 1, 3);
    layout->addWidget(on, 1, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("the file is larger than")), 2, 1);
    layout->addWidget(fileSize_, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("and the disc space remaining is more than")), 3,
                      1);
    layout->addWidget(discSize_, 3, 2);
    layout->addWidget(help, 0, 4);
    // The empty minimum-width first column indents the two condition rows under the second radio
    // button.
    layout->setColumnMinimumWidth(0, 20);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(4, 1);
    return page;
}

// When focus leaves the exclude box, the editor's focus-lost rule runs and the controls are
// refreshed. The event is not consumed and still goes on to the base class.
bool JobOptionsTabs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == exclude_->lineEdit() && event->type() == QEvent::FocusOut)
        user([&] { editor_.excludeFilterFocusLost(); });
    return QTabWidget::eventFilter(watched, event);
}

// Safe to call at any time, since each show helper writes only values that differ and blocks
// signals while doing so.
void JobOptionsTabs::refresh() {
    const JobOptions& o = job_.options();
    showIndex(discType_, static_cast<int>(o.discType));
    showButton(backupType_, static_cast<int>(o.backupType));
    showChecked(burnBackupIndex_, o.burnBackupIndex);
    showChecked(burnMendloft_, o.burnMendloft);
    showChecked(autoErase_, o.autoErase);
    showChecked(finalizeDisc_, o.finalizeDisc);

    showEditText(include_, o.includeFilter);
    showEditText(exclude_, o.excludeFilter);
    showChecked(dateFilter_, o.dateFilter);
    // The date label, day box and "days" label are enabled only while the date filter is on.
    dateLabel_->setEnabled(o.dateFilter);
    days_->setEnabled(o.dateFilter);
    daysLabel_->setEnabled(o.dateFilter);
    // The days box uses setText without a blocker; its handler is connected to textEdited, which
    // setText does not emit.
    if (const QString days = QString::number(o.dateFilterDays); days_->text() != days)
        days_->setText(days);
    for (int i = 0; i < 4; ++i)
        showChecked(attributes_[i], o.attributes[static_cast<std::size_t>(i)]);

    showButton(splitAndSpan_, o.splitAndSpan ? 1 : 0);
    showIndex(fileSize_, o.fileSizeIndex);
    showIndex(discSize_, o.discSizeIndex);
    // The split tab's caption follows the option, through splitAndSpanCaption.
    setTabText(kSplitTab, splitAndSpanCaption(o.splitAndSpan));
}

} // namespace job::ui
