/*
 * Builds the disc analysis dialog from a DiscAnalysis: a grid of planned discs with a fill bar in
 * the use column, a statistics box, a file grid fed by DiscFilesModel, and two check boxes. Both
 * boxes are read from the settings file on construction and written back in done, whichever way
 * the dialog closes. Files are listed through showDiscContents, which runs for disc 1 on the first
 * show, on a double-click on another disc, and on a toggle of the path box once the window has
 * been shown.
 */
#include "job/ui/DiscAnalysisWindow.h"

#include "core/settings/IniFile.h"
#include "core/settings/SettingKey.h"
#include "core/ui/DialogPlacement.h"
#include "job/ui/DiscAnalysisModels.h"
#include "job/ui/FillBarDelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace job::ui {

namespace {

// Offsets from the screen centre, in twips: right and up.
constexpr double kRightTwips = 50;
constexpr double kUpTwips = 350;
constexpr QSize kMinimumSize{800, 600};

// Shared set-up for both grids: whole-row single selection, no editing, no row numbers, rows six
// pixels taller than a text line, and the last column filling the remaining width.
QTableView* makeGrid(QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    return grid;
}

// Settings store the boxes as "1" or "0"; the constructor treats only the number 1 as ticked.
QString yesNo(bool yes) {
    return yes ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

DiscAnalysisWindow::DiscAnalysisWindow(const DiscAnalysis& analysis, const QString& settingsFile,
                                       QWidget* parent)
    : QDialog(parent), analysis_(analysis), settingsFile_(settingsFile),
      discModel_(
          new DiscRowsModel(analysis.discs(), style()->standardIcon(QStyle::SP_DriveCDIcon), this)),
      fileModel_(new DiscFilesModel(analysis, this)), discs_(makeGrid(this)),
      files_(makeGrid(this)), showPath_(new QCheckBox(QStringLiteral("Show file path"), this)),
      showInfo_(new QCheckBox(
          QStringLiteral("Automatically show this window after estimating disc required."), this)) {
    setWindowTitle(QStringLiteral("Disc Analysis - ") + analysis.jobName());
    setMinimumSize(kMinimumSize);

    discs_->setModel(discModel_);
    discs_->setItemDelegateForColumn(DiscRowsModel::Use,
                                     new FillBarDelegate(DiscRowsModel::kPercentRole, discs_));
    discs_->resizeColumnsToContents();
    // The label column, which also holds the disc icon, is kept at least 180 pixels wide even when
    // its texts are shorter.
    discs_->setColumnWidth(DiscRowsModel::Label, std::max(discs_->columnWidth(1), 180));
    files_->setModel(fileModel_);
    files_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    files_->setColumnWidth(DiscFilesModel::Name, 260);

    const core::IniFile settings = core::IniFile::load(settingsFile);
    showInfo_->setChecked(settings.readNumber(core::kKeyEstimateInfo) == 1);
    showPath_->setChecked(settings.readNumber(core::kKeyEstimateShowPath) == 1);
    connect(showPath_, &QCheckBox::toggled, this, [this] {
        // Before the first show nothing is listed yet, so a toggle only changes the setting. With
        // no current disc row, row() is -1 and disc 0 is asked for, which lists nothing.
        if (activated_)
            showDiscContents(discs_->currentIndex().row() + 1);
    });
    connect(discs_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Grid rows are 0-based and disc numbers 1-based; a double-click on the disc already
        // listed does no work.
        const int disc = index.row() + 1;
        if (index.isValid() && disc != listedDisc())
            showDiscContents(disc);
    });

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* hint = new QLabel(
        QStringLiteral("Double-click on the disc label below to show the disc backup contents:"),
        this);
    auto* discColumn = new QVBoxLayout;
    discColumn->addWidget(hint);
    discColumn->addWidget(discs_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(discColumn, 1);
    top->addWidget(buildStatistics());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(showInfo_);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(showPath_);
    layout->addWidget(files_, 3);
    layout->addLayout(bottom);
    core::placeDialogOnScreen(*this, -kRightTwips, kUpTwips);
}

QWidget* DiscAnalysisWindow::buildStatistics() {
    auto* frame = new QGroupBox(QStringLiteral("Disc Statistics"), this);
    auto* form = new QFormLayout(frame);
    const DiscAnalysisTotals totals = analysis_.totals();
    // Each caption is kept with its value label so that statistic can look values up by caption
    // text.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Disc Type:"), totals.discType},
        {QStringLiteral("Disc Number:"), totals.discNumber},
        {QStringLiteral("File Number:"), totals.fileNumber},
        {QStringLiteral("File to Split:"), totals.fileToSplit},
        {QStringLiteral("Total Data Size:"), totals.totalDataSize}};
    for (const auto& [caption, value] : rows) {
        auto* label = new QLabel(value, frame);
        form->addRow(caption, label);
        statistics_.emplace_back(caption, label);
    }
    return frame;
}

// This is a linear search on the exact caption, colon included; an unknown caption gives an empty
// string.
QString DiscAnalysisWindow::statistic(const QString& caption) const {
    for (const auto& [name, label] : statistics_) {
        if (name == caption)
            return label->text();
    }
    return {};
}

int DiscAnalysisWindow::listedDisc() const {
    return fileModel_->disc();
}

void DiscAnalysisWindow::showDiscContents(int disc) {
    // The wait cursor covers the model reset and the fetch of the disc's file rows, and is
    // restored within the same call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fileModel_->showDisc(disc, showPath_->isChecked());
    QApplication::restoreOverrideCursor();
}

void DiscAnalysisWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first row is selected and disc 1 listed only on the first show, not each time the dialog
    // is shown again.
    if (activated_)
        return;
    activated_ = true;
    if (discModel_->rowCount() > 0) {
        discs_->selectRow(0);
        // Pending events, such as painting the newly shown window, run before the possibly long
        // listing of disc 1.
        QCoreApplication::processEvents();
        showDiscContents(1);
    }
}

void DiscAnalysisWindow::done(int result) {
    // The settings file is loaded fresh and only the two box keys change before it is saved;
    // accept and reject both end here.
    core::IniFile settings = core::IniFile::load(settingsFile_);
    settings.setValue(core::kKeyEstimateInfo, yesNo(showInfo_->isChecked()));
    settings.setValue(core::kKeyEstimateShowPath, yesNo(showPath_->isChecked()));
    settings.save(settingsFile_);
    QDialog::done(result);
}

} // namespace job::ui
