/*
 * Shows the found backup indexes in a read-only table with single-row selection, and opens the
 * chosen one through IndexChoice. ChoiceRowsModel reads its rows straight from the choice, so the
 * choice must outlive the dialog. OK or a double click runs openSelected, which disables both
 * buttons, shows the loading line, opens the index and accepts. While IndexChoice reports an index
 * opening, Cancel, Escape, openSelected and the window's close button all do nothing. Placement
 * and focus happen on the first show only.
 */
#include "restore/ui/IndexChooserDialog.h"

#include "core/ui/DialogPlacement.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace restore::ui {

namespace {

// The header texts keep their trailing blanks: they set the columns' widths.
const std::array<QString, 4> kHeaders = {
    QStringLiteral("Drive "), QStringLiteral("Backup job name"), QStringLiteral("Backup Type   "),
    QStringLiteral("Backup Time         ")};

// Four fixed columns over a borrowed vector of rows; the Drive and Backup Type columns are centred
// in both cells and headers.
class ChoiceRowsModel final : public QAbstractTableModel {
public:
    ChoiceRowsModel(const std::vector<IndexChoiceRow>& rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(rows) {}

    int rowCount(const QModelIndex& parent) const override {
        // A flat table: only the invisible root has children.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(kHeaders.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const IndexChoiceRow& row = rows_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case 0:
                return row.drive;
            case 1:
                return row.jobName;
            case 2:
                return row.type;
            // Column 3, the last of the four, shows the backup time.
            default:
                return row.time;
            }
        }
        if (role == Qt::TextAlignmentRole)
            return centred(index.column()) ? int(Qt::AlignCenter)
                                           : int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(kHeaders.size()))
            return {};
        if (role == Qt::DisplayRole)
            return kHeaders[static_cast<std::size_t>(section)];
        if (role == Qt::TextAlignmentRole)
            return centred(section) ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

private:
    static bool centred(int column) { return column == 0 || column == 2; }

    // A reference, not a copy: the IndexChoice holding the rows must outlive this model, which
    // belongs to the table and so to the dialog.
    const std::vector<IndexChoiceRow>& rows_;
};

} // namespace

IndexChooserDialog::IndexChooserDialog(IndexChoice& choice, const QString& iconFolder,
                                       QWidget* parent)
    : QDialog(parent), choice_(choice), grid_(new QTableView),
      loading_(new QLabel(QStringLiteral("Open backup index in drive (D:)..."))),
      ok_(new QPushButton(QStringLiteral("&OK"))),
      cancel_(new QPushButton(QStringLiteral("&Cancel"))) {
    setWindowTitle(QStringLiteral("Select Backup Index"));
    setModal(true);

    auto* hand = new QLabel;
    hand->setPixmap(QIcon(iconFolder + QStringLiteral("/restore.svg")).pixmap(32, 32));
    auto* header = new QHBoxLayout;
    header->addWidget(hand);
    header->addWidget(new QLabel(QStringLiteral("Please select one of the backup index below:")),
                      1);

    grid_->setModel(new ChoiceRowsModel(choice_.rows(), grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // Columns size to their contents, header text included, which is why the headers carry
    // trailing blanks; the last column takes the spare width.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setWordWrap(false);

    loading_->hide();
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(grid_, 1);
    layout->addWidget(loading_);
    layout->addWidget(buttons);
    // Made default once inside the dialog, which takes no earlier word for it.
    ok_->setDefault(true);
    resize(560, 300);

    connect(ok_, &QPushButton::clicked, this, [this] { openSelected(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openSelected();
    });

    // The newest backup is preselected.
    const int newest = choice_.preselectedRow();
    // A negative row means there is no row to preselect; OK then does nothing until the user picks
    // one.
    if (newest >= 0) {
        grid_->selectRow(newest);
        grid_->scrollTo(grid_->model()->index(newest, 0));
    }
}

int IndexChooserDialog::selectedRow() const {
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    // -1 when no row is selected; with single selection, at most one row comes back.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void IndexChooserDialog::openSelected() {
    const int row = selectedRow();
    // A second OK or double click while an index is opening is ignored, and so is a click with no
    // row selected.
    if (choice_.openingIndex() || row < 0)
        return;
    ok_->setEnabled(false);
    cancel_->setEnabled(false);
    loading_->setText(choice_.loadingText(row));
    loading_->show();
    // Draws the disabled buttons and the loading line now, before openSelectedIndex runs on this
    // thread.
    repaint();
    choice_.openSelectedIndex(row);
    // Accepts only once openSelectedIndex has returned.
    accept();
}

void IndexChooserDialog::reject() {
    // Cancel and Escape do nothing while an index is opening.
    if (!choice_.openingIndex())
        QDialog::reject();
}

void IndexChooserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent comes on every show; activated_ limits placing and focusing to the first one.
    if (activated_)
        return;
    activated_ = true;
    core::placeDialogOnScreen(*this, -800, 500);
    grid_->setFocus();
}

void IndexChooserDialog::closeEvent(QCloseEvent* event) {
    // The close button is refused while an index is opening, just as Cancel is.
    if (choice_.openingIndex())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace restore::ui
