/*
 * Presents the job's contents rows as a flat Qt table. Each read goes straight to JobContents, and
 * edits to the name and include-subfolder cells are passed to the edit handler. The nested
 * Forwarder is registered as a listener on the contents in the constructor and removed in the
 * destructor. It turns the contents' insert, remove, move, reset and row-change notifications into
 * the model's begin/end calls and dataChanged, so attached views stay in step. Without an edit
 * handler no cell is editable or checkable, and setData refuses every change.
 */
#include "job/ContentsTableModel.h"

#include "job/ContentsEditHandler.h"
#include "job/JobContents.h"
#include "job/RefusedItems.h"

namespace job {

namespace {

// An index of an item cell of this model (the checks warn about an invalid one).
bool isItemCell(const QAbstractItemModel& model, const QModelIndex& index) {
    // isValid is tested first so an invalid index is refused quietly; checkIndex then rejects
    // indexes of another model, out-of-range cells and any index with a parent.
    return index.isValid() &&
           model.checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid |
                                       QAbstractItemModel::CheckIndexOption::ParentIsInvalid);
}

ContentsColumn columnOf(const QModelIndex& index) {
    // This relies on the ContentsColumn values being the column positions 0 to
    // kContentsColumnCount - 1; headerData relies on the same mapping.
    return static_cast<ContentsColumn>(index.column());
}

// The "\n" gives the include column a two-line header; the return after the switch covers a value
// outside the enum.
QString headerText(ContentsColumn column) {
    switch (column) {
    case ContentsColumn::Name:
        return QStringLiteral("Name on Disc");
    case ContentsColumn::Size:
        return QStringLiteral("Size");
    case ContentsColumn::Type:
        return QStringLiteral("Type");
    case ContentsColumn::Modified:
        return QStringLiteral("Modified");
    case ContentsColumn::IncludeSubfolders:
        return QStringLiteral("Include\nsubfolder");
    case ContentsColumn::SourcePath:
        return QStringLiteral("Backup Source Path");
    }
    return {};
}

QString cellText(const ContentsRow& row, ContentsColumn column) {
    switch (column) {
    case ContentsColumn::Name:
        return row.nameOnDisc;
    case ContentsColumn::Size:
        return row.sizeText;
    case ContentsColumn::Type:
        return row.typeName;
    case ContentsColumn::Modified:
        return row.modifiedText;
    case ContentsColumn::IncludeSubfolders:
        // This column has no text: its cell is only a check box, served through CheckStateRole.
        return {};
    case ContentsColumn::SourcePath:
        return row.sourcePath;
    }
    return {};
}

} // namespace

ContentsTableModel::ContentsTableModel(JobContents& contents, ContentsEditHandler* editHandler,
                                       QObject* parent)
    : QAbstractTableModel(parent), contents_(contents), editHandler_(editHandler) {
    // The model holds JobContents by reference and stays registered until its destructor, so the
    // contents must outlive the model.
    contents_.addListener(&forwarder_);
}

ContentsTableModel::~ContentsTableModel() {
    contents_.removeListener(&forwarder_);
}

int ContentsTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so every valid parent has zero children.
    return parent.isValid() ? 0 : contents_.count();
}

int ContentsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kContentsColumnCount;
}

QVariant ContentsTableModel::data(const QModelIndex& index, int role) const {
    if (!isItemCell(*this, index))
        return {};
    const ContentsRow& row = contents_.row(index.row());
    const ContentsColumn column = columnOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, column);
    case Qt::EditRole:
        // Only the name can be edited, so only it gives the editor a starting value.
        return column == ContentsColumn::Name ? QVariant(row.nameOnDisc) : QVariant();
    case Qt::CheckStateRole:
        // A row without an include box returns no check state, so the view draws no box in that
        // cell.
        if (column == ContentsColumn::IncludeSubfolders && row.hasIncludeBox())
            return row.includesSubfolders() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (column == ContentsColumn::Size)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (column == ContentsColumn::IncludeSubfolders)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case MissingSourceRole:
        return row.missing;
    case ItemKindRole:
        return static_cast<int>(row.kind);
    case SourcePathRole:
        return row.sourcePath;
    case SourceOnDiscRole:
        return row.isOnDisc();
    case RefusedItemRole:
        // True for any refusal other than None; the tooltip below uses the same refusal to give
        // the reason.
        return refusalOf(row) != ItemRefusal::None;
    case Qt::ToolTipRole:
        // An item a backup cannot take is marked in each of its cells with why.
        if (const QString reason = refusalReason(refusalOf(row)); !reason.isEmpty())
            return reason;
        return {};
    default:
        return {};
    }
}

QVariant ContentsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the columns are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= kContentsColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto column = static_cast<ContentsColumn>(section);
    if (role == Qt::DisplayRole)
        return headerText(column);
    if (role == Qt::TextAlignmentRole) {
        if (column == ContentsColumn::Size)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (column == ContentsColumn::IncludeSubfolders)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags ContentsTableModel::flags(const QModelIndex& index) const {
    if (!isItemCell(*this, index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const ContentsColumn column = columnOf(index);
    // Renaming needs an edit handler, because setData sends every rename to it.
    if (column == ContentsColumn::Name && editHandler_)
        flags |= Qt::ItemIsEditable;
    // The checkbox flag follows the same test as data's CheckStateRole, so a box that is shown can
    // also be toggled.
    if (column == ContentsColumn::IncludeSubfolders && editHandler_ &&
        contents_.row(index.row()).hasIncludeBox())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// dataChanged is not emitted here; the views see the change only through the Forwarder's
// notifications.
bool ContentsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editHandler_ || !isItemCell(*this, index))
        return false;
    const ContentsColumn column = columnOf(index);
    if (column == ContentsColumn::Name && role == Qt::EditRole)
        return editHandler_->renameItem(index.row(), value.toString());
    if (column == ContentsColumn::IncludeSubfolders && role == Qt::CheckStateRole &&
        contents_.row(index.row()).hasIncludeBox()) {
        // A checked state turns subfolders on and any other state turns them off; this branch
        // returns true whatever the handler does.
        editHandler_->setIncludeSubfolders(index.row(),
                                           value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    return false;
}

void ContentsTableModel::Forwarder::beginInsertRows(int first, int last) {
    model_.beginInsertRows(QModelIndex(), first, last);
}

void ContentsTableModel::Forwarder::endInsertRows() {
    model_.endInsertRows();
}

void ContentsTableModel::Forwarder::beginRemoveRows(int first, int last) {
    model_.beginRemoveRows(QModelIndex(), first, last);
}

void ContentsTableModel::Forwarder::endRemoveRows() {
    model_.endRemoveRows();
}

// For example, moving row 2 to row 5 tells Qt destination 6, and moving row 5 to row 2 tells Qt
// destination 2.
void ContentsTableModel::Forwarder::beginMoveRow(int from, int to) {
    // Qt counts the destination before the move: moving down lands before row to + 1.
    model_.beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
}

void ContentsTableModel::Forwarder::endMoveRow() {
    model_.endMoveRows();
}

void ContentsTableModel::Forwarder::beginReset() {
    model_.beginResetModel();
}

void ContentsTableModel::Forwarder::endReset() {
    model_.endResetModel();
}

void ContentsTableModel::Forwarder::rowChanged(int row) {
    // The whole row changes, from column 0 to the last column, because any cell of the row may
    // depend on the changed item.
    emit model_.dataChanged(model_.index(row, 0), model_.index(row, kContentsColumnCount - 1));
}

void ContentsTableModel::Forwarder::currentRowChanged(int row) {
    // This passes the contents' current row on as the model's signal, with -1 meaning none.
    emit model_.contentsCurrentChanged(row);
}

} // namespace job
