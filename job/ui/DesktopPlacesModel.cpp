/*
 * A flat list model of top-level places: the home folder, the root folder, then each mounted
 * volume whose root is not already listed. paths_ and names_ are parallel lists indexed by row.
 * refresh() rebuilds both inside a model reset, so attached views drop their old rows.
 */
#include "job/ui/DesktopPlacesModel.h"

#include <QDir>
#include <QFileSystemModel>
#include <QStorageInfo>

namespace job::ui {

DesktopPlacesModel::DesktopPlacesModel(QObject* parent) : QAbstractListModel(parent) {
    refresh();
}

void DesktopPlacesModel::refresh() {
    beginResetModel();
    paths_ = {QDir::homePath(), QDir::rootPath()};
    names_ = {QDir::home().dirName(), QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Skips a volume whose root is already listed, such as the one mounted at the root path.
        if (paths_.contains(root))
            continue;
        paths_ << root;
        const QString name = volume.displayName();
        // A display name that differs from the root is shown with the root after it, for example
        // "Data (/mnt/data)"; otherwise the root alone is shown.
        names_ << (name.isEmpty() || name == root ? root
                                                  : name + QStringLiteral(" (") + root + u')');
    }
    endResetModel();
}

int DesktopPlacesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(paths_.size());
}

QVariant DesktopPlacesModel::data(const QModelIndex& index, int role) const {
    // Invalid or out-of-range indexes give an empty value.
    if (!index.isValid() || index.row() >= paths_.size())
        return {};
    const QString& path = paths_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return names_[index.row()];
    case Qt::DecorationRole:
        // Only the home folder gets a folder icon; the root and the volumes get a drive icon.
        return icons_.icon(path == QDir::homePath() ? QFileIconProvider::Folder
                                                    : QFileIconProvider::Drive);
    // Answers QFileSystemModel's path role, so this model's rows yield a path the same way
    // file-system rows do.
    case QFileSystemModel::FilePathRole:
    case Qt::ToolTipRole:
        return path;
    default:
        return {};
    }
}

} // namespace job::ui
