/*
 * Presents a TextGrid as a flat table model of its visible data rows. shown_ holds, ascending, the
 * grid row of each model row, from row 1 up and without hidden rows. Rows appended past takenIn_
 * are not announced at once: a single-shot timer gathers them into one insertion, then caughtUp is
 * emitted. The grid's insert, remove, change and reset signals become model signals, and stored
 * row numbers are shifted so shown_ keeps matching the grid. When the grid is destroyed the model
 * resets to no rows.
 */
#include "core/ui/GridTableModel.h"

#include <QColor>

#include <algorithm>

namespace core {

namespace {

// Unpacks 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99; bits above 24 are ignored.
QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// Default yields an empty variant, which leaves the alignment to the view; each other choice also
// centres vertically.
QVariant alignmentOf(ColumnAlign align) {
    switch (align) {
    case ColumnAlign::Left:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case ColumnAlign::Centre:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
    case ColumnAlign::Right:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case ColumnAlign::Default:
        break;
    }
    return {};
}

} // namespace

GridTableModel::GridTableModel(TextGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(&grid) {
    catchUpTimer_.setSingleShot(true);
    catchUpTimer_.setInterval(kCatchUpInterval);
    connect(&catchUpTimer_, &QTimer::timeout, this, &GridTableModel::catchUp);
    // Everything already in the grid counts as taken in, so only rows added later wait for the
    // timer.
    rebuildShown();
    connect(&grid, &TextGrid::rowsInserted, this, &GridTableModel::gridRowsInserted);
    connect(&grid, &TextGrid::rowsAboutToBeRemoved, this,
            &GridTableModel::gridRowsAboutToBeRemoved);
    connect(&grid, &TextGrid::rowsRemoved, this, &GridTableModel::gridRowsRemoved);
    connect(&grid, &TextGrid::aboutToReset, this, [this] { beginResetModel(); });
    connect(&grid, &TextGrid::resetDone, this, &GridTableModel::gridReset);
    connect(&grid, &TextGrid::rowsChanged, this, &GridTableModel::gridRowsChanged);
    connect(&grid, &TextGrid::columnsChanged, this, [this] {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
    connect(&grid, &QObject::destroyed, this, [this] {
        beginResetModel();
        shown_.clear();
        takenIn_ = 0;
        endResetModel();
    });
}

void GridTableModel::rebuildShown() {
    shown_.clear();
    // takenIn_ marks the last data row handled; rows above it are the ones catchUp will look at.
    takenIn_ = grid_ ? grid_->dataRows() : 0;
    if (!grid_)
        return;
    shown_.reserve(static_cast<std::size_t>(grid_->dataRows()));
    for (int row = 1; row < grid_->rows(); ++row) {
        if (!grid_->isRowHidden(row))
            shown_.push_back(row);
    }
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !grid_ ? 0 : grid_->columnCount();
}

// An out-of-range model row maps to grid row 0, which no model row stands for.
int GridTableModel::gridRow(int modelRow) const {
    if (modelRow < 0 || modelRow >= static_cast<int>(shown_.size()))
        return 0;
    return shown_[static_cast<std::size_t>(modelRow)];
}

// The binary search relies on shown_ being ascending; -1 when the grid row is hidden, still
// waiting or out of range.
int GridTableModel::modelRow(int gridRow) const {
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), gridRow);
    return at != shown_.end() && *at == gridRow ? static_cast<int>(at - shown_.begin()) : -1;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    // checkIndex rejects indices that are invalid, from another model or out of range before
    // gridRow is used.
    if (!grid_ || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = gridRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return grid_->text(row, index.column());
    case Qt::ForegroundRole:
        if (const auto rgb = grid_->cellStyle(row, index.column()).text)
            return colorOf(*rgb);
        return {};
    case Qt::BackgroundRole:
        if (const auto rgb = grid_->cellStyle(row, index.column()).background)
            return colorOf(*rgb);
        return {};
    case Qt::TextAlignmentRole:
        return alignmentOf(grid_->column(index.column()).align);
    default:
        return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!grid_ || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return grid_->column(section).caption;
    return {};
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Stopping the timer lets a direct call cancel a pending run. Example: takenIn_ 5, 8 data rows,
// row 7 hidden: rows 6 and 8 are appended and takenIn_ becomes 8. caughtUp follows even when every
// new row is hidden, but not when nothing was new.
void GridTableModel::catchUp() {
    catchUpTimer_.stop();
    if (!grid_ || takenIn_ >= grid_->dataRows())
        return;
    std::vector<int> added;
    for (int row = takenIn_ + 1; row <= grid_->dataRows(); ++row) {
        if (!grid_->isRowHidden(row))
            added.push_back(row);
    }
    takenIn_ = grid_->dataRows();
    if (!added.empty()) {
        const int position = static_cast<int>(shown_.size());
        beginInsertRows(QModelIndex(), position, position + static_cast<int>(added.size()) - 1);
        shown_.insert(shown_.end(), added.begin(), added.end());
        endInsertRows();
    }
    emit caughtUp();
}

void GridTableModel::gridRowsInserted(int first, int last) {
    const int count = last - first + 1;
    // The timer is started only if it is idle, so a stream of appends gives one catch-up one
    // interval after the first, not one per append.
    if (first > takenIn_) { // among the rows still waiting
        if (!catchUpTimer_.isActive())
            catchUpTimer_.start();
        return;
    }
    // The grid has changed already. First move the rows that now stand lower, which
    // shows them with their own texts again, then announce the new rows that show.
    takenIn_ += count;
    // Example: shown_ is 1, 2, 4 and rows 2 to 3 are inserted: 2 and 4 become 4 and 6, then
    // visible rows 2 and 3 go in at position 1, giving 1, 2, 3, 4, 6.
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), first);
    for (auto it = at; it != shown_.end(); ++it)
        *it += count;
    std::vector<int> added;
    for (int row = first; row <= last; ++row) {
        if (!grid_->isRowHidden(row))
            added.push_back(row);
    }
    if (added.empty())
        return;
    const int position = static_cast<int>(at - shown_.begin());
    beginInsertRows(QModelIndex(), position, position + static_cast<int>(added.size()) - 1);
    shown_.insert(shown_.begin() + position, added.begin(), added.end());
    endInsertRows();
}

// The range is found before the grid renumbers its rows. Example: takenIn_ 10 and rows 8 to 12 go,
// so 3 taken-in rows are counted and takenIn_ later becomes 7.
void GridTableModel::gridRowsAboutToBeRemoved(int first, int last) {
    // Rows still waiting just go; only the rows taken in are announced.
    removedTakenIn_ = std::max(0, std::min(last, takenIn_) - first + 1);
    const auto begin = std::lower_bound(shown_.begin(), shown_.end(), first);
    const auto end = std::upper_bound(begin, shown_.end(), last);
    removeBegin_ = static_cast<std::size_t>(begin - shown_.begin());
    removeEnd_ = static_cast<std::size_t>(end - shown_.begin());
    removing_ = begin != end;
    if (removing_)
        beginRemoveRows(QModelIndex(), static_cast<int>(removeBegin_),
                        static_cast<int>(removeEnd_) - 1);
}

// Must follow gridRowsAboutToBeRemoved for the same range. It erases the recorded span, then
// lowers every later row number by the count removed.
void GridTableModel::gridRowsRemoved(int first, int last) {
    const int count = last - first + 1;
    if (removing_)
        shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(removeBegin_),
                     shown_.begin() + static_cast<std::ptrdiff_t>(removeEnd_));
    for (auto it = std::upper_bound(shown_.begin(), shown_.end(), last); it != shown_.end(); ++it)
        *it -= count;
    takenIn_ -= removedTakenIn_;
    removedTakenIn_ = 0;
    if (removing_) {
        removing_ = false;
        endRemoveRows();
    }
}

// Pairs with the beginResetModel connected to aboutToReset, so views see the rebuilt rows only
// once the reset ends.
void GridTableModel::gridReset() {
    rebuildShown();
    endResetModel();
}

// Only shown rows in the range are announced, as one span across all columns; a range with no
// shown row emits nothing.
void GridTableModel::gridRowsChanged(int first, int last) {
    const auto begin = std::lower_bound(shown_.begin(), shown_.end(), first);
    const auto end = std::upper_bound(begin, shown_.end(), last);
    if (begin == end)
        return;
    const int top = static_cast<int>(begin - shown_.begin());
    const int bottom = static_cast<int>(end - shown_.begin()) - 1;
    emit dataChanged(index(top, 0), index(bottom, columnCount() - 1));
}

} // namespace core
