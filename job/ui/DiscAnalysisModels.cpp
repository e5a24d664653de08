/*
 * Two read-only table models for the disc analysis grids. DiscRowsModel owns a copy of the planned
 * discs and serves one row per disc, with the shared disc icon beside each label and the raw fill
 * percentage under an extra role for a bar delegate. DiscFilesModel keeps a reference to the
 * analysis, so the analysis must outlive it, and holds only the plan row numbers of the disc being
 * listed. showDisc swaps that list inside a model reset, and each cell's texts are built from the
 * analysis only when a view asks for them.
 */
#include "job/ui/DiscAnalysisModels.h"

namespace job::ui {

DiscRowsModel::DiscRowsModel(std::vector<DiscAnalysisDisc> discs, QIcon discPicture,
                             QObject* parent)
    : QAbstractTableModel(parent), discs_(std::move(discs)), discPicture_(std::move(discPicture)) {}

int DiscRowsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has children, so any valid parent gives zero
    // rows.
    return parent.isValid() ? 0 : static_cast<int>(discs_.size());
}

int DiscRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DiscRowsModel::data(const QModelIndex& index, int role) const {
    // A row past the copied list gives an empty value instead of indexing out of range.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DiscAnalysisDisc& disc = discs_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Number:
            return disc.number;
        case Label:
            return disc.label;
        case Image:
            return disc.imageSize;
        case Use:
            // The shown text appends a percent sign, so 73 becomes "73%"; the bare number is
            // served separately under kPercentRole.
            return QString::number(disc.percent) + u'%';
        default:
            return {};
        }
    case Qt::DecorationRole:
        return index.column() == Label ? QVariant(discPicture_) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Number || index.column() == Use)
            return int(Qt::AlignCenter);
        if (index.column() == Image)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case kPercentRole:
        return disc.percent;
    default:
        return {};
    }
}

QVariant DiscRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const std::array<QString, ColumnCount> captions{
        QStringLiteral("No."), QStringLiteral("Disc Label"), QStringLiteral("Disc Image"),
        QStringLiteral("Disc Use Percentage")};
    // Sections outside 0 to 3 get no caption.
    return section >= 0 && section < ColumnCount ? captions[static_cast<std::size_t>(section)]
                                                 : QVariant();
}

DiscFilesModel::DiscFilesModel(const DiscAnalysis& analysis, QObject* parent)
    : QAbstractTableModel(parent), analysis_(analysis) {}

// Disc numbers start at 1; 0 or less empties the list without asking the analysis for rows.
void DiscFilesModel::showDisc(int disc, bool showPath) {
    beginResetModel();
    disc_ = disc;
    showPath_ = showPath;
    rows_ = disc > 0 ? analysis_.fileRows(disc) : std::vector<std::size_t>{};
    endResetModel();
    // The name column's caption carries the disc number, so the header is told to redraw that one
    // section after the reset.
    emit headerDataChanged(Qt::Horizontal, Name, Name);
}

int DiscFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DiscFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DiscFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Size ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                      : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    // Each request rebuilds the file's texts from the analysis, with or without the path as set in
    // showDisc; nothing is cached between calls.
    const DiscAnalysisFile file =
        analysis_.file(rows_[static_cast<std::size_t>(index.row())], showPath_);
    switch (index.column()) {
    case Name:
        return file.name;
    case Size:
        return file.size;
    case Modified:
        return file.modified;
    case Note:
        return file.note;
    case SourcePath:
        return file.sourcePath;
    default:
        return {};
    }
}

QVariant DiscFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        // Disc 3 gives "Files name on Disc No.3"; with no disc listed, the number is dropped.
        return disc_ > 0 ? QStringLiteral("Files name on Disc No.") + QString::number(disc_)
                         : QStringLiteral("Files name on Disc");
    case Size:
        return QStringLiteral("Size");
    case Modified:
        return QStringLiteral("Modified");
    case Note:
        return QStringLiteral("Note");
    case SourcePath:
        return QStringLiteral("Backup Source Path");
    default:
        return {};
    }
}

} // namespace job::ui
