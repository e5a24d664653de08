/*
 * A proxy over one of two sources, the desktop places model (when the folder is "") or the file
 * system model, that adds a check box to each row of the folder shown. Tick state never reaches
 * the source: it lives in two path sets that showFolder empties, so boxes are per folder. A box
 * changed in a view goes through setData and emits userTicked; setTicked called directly changes
 * the box without that signal. itemsListed fires when rows or a finished load arrive for the
 * folder shown.
 */
#include "job/ui/TickableFilesModel.h"

#include "job/ui/DesktopPlacesModel.h"

#include <QFileSystemModel>

namespace job::ui {

TickableFilesModel::TickableFilesModel(QObject* parent)
    : QIdentityProxyModel(parent), files_(new QFileSystemModel(this)),
      desktop_(new DesktopPlacesModel(this)) {
    // Hidden files are listed: a backup often wants the dot folders of a home folder.
    files_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Only "New folder" names an entry; the views start no other edit.
    files_->setReadOnly(false);
    // Rows inserted under any other parent, such as a subfolder expanded in a tree view, are not
    // items of the folder shown.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (parent == folderIndex())
            emit itemsListed();
    });
    // This also catches a load that inserted no rows.
    connect(files_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (path == folder_)
            emit itemsListed();
    });
    setSourceModel(desktop_);
}

void TickableFilesModel::showFolder(const QString& path) {
    folder_ = path;
    // Cleared before the switch, so no row of the new folder briefly shows an old tick.
    ticked_.clear();
    untickable_.clear();
    if (path.isEmpty()) {
        desktop_->refresh();
        setSourceModel(desktop_);
    } else {
        // setSourceModel resets the proxy, so it is only called when coming from the desktop; rows
        // the file model already holds for this path stay.
        if (sourceModel() != files_)
            setSourceModel(files_);
        // Rows may arrive later, from the file model's background load; they are reported through
        // itemsListed.
        files_->setRootPath(path);
        // Boxes of the rows already listed show the fresh state.
        if (const int rows = rowCount(folderIndex()); rows > 0)
            emit dataChanged(index(0, 0, folderIndex()), index(rows - 1, 0, folderIndex()),
                             {Qt::CheckStateRole});
    }
}

QModelIndex TickableFilesModel::folderIndex() const {
    if (folder_.isEmpty())
        return {};
    // folder_ is non-empty here, so files_ is the source and the mapping is valid.
    return mapFromSource(files_->index(folder_));
}

QModelIndex TickableFilesModel::itemIndex(int item) const {
    return index(item, 0, folderIndex());
}

int TickableFilesModel::itemOf(const QModelIndex& index) const {
    // Example: in a folder of three rows, row 2 gives 2, but a child of row 2 gives -1.
    return index.isValid() && index.parent() == folderIndex() ? index.row() : -1;
}

QString TickableFilesModel::pathOf(const QModelIndex& index) const {
    return index.sibling(index.row(), 0).data(QFileSystemModel::FilePathRole).toString();
}

int TickableFilesModel::itemCount() const {
    return rowCount(folderIndex());
}

QString TickableFilesModel::itemPath(int item) const {
    return pathOf(itemIndex(item));
}

bool TickableFilesModel::isFolderItem(int item) const {
    // Every desktop entry is treated as a folder.
    if (folder_.isEmpty())
        return true;
    return files_->isDir(mapToSource(itemIndex(item)));
}

bool TickableFilesModel::isTicked(int item) const {
    return ticked_.contains(itemPath(item));
}

bool TickableFilesModel::canBeTicked(int item) const {
    return !untickable_.contains(itemPath(item));
}

void TickableFilesModel::changed(int item) {
    const QModelIndex index = itemIndex(item);
    emit dataChanged(index, index, {Qt::CheckStateRole});
}

void TickableFilesModel::setTicked(int item, bool ticked) {
    const QString path = itemPath(item);
    if (ticked)
        ticked_.insert(path);
    else
        ticked_.remove(path);
    changed(item);
}

void TickableFilesModel::setTickable(int item, bool tickable) {
    const QString path = itemPath(item);
    if (tickable)
        untickable_.remove(path);
    else
        untickable_.insert(path);
    changed(item);
}

Qt::ItemFlags TickableFilesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QIdentityProxyModel::flags(index) & ~Qt::ItemIsDragEnabled;
    // Only column 0 of an item in the folder shown, and not marked untickable, gets a box.
    if (index.column() == 0 && itemOf(index) >= 0 && !untickable_.contains(pathOf(index)))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TickableFilesModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::CheckStateRole) {
        if (index.column() != 0 || itemOf(index) < 0)
            return {};
        return ticked_.contains(pathOf(index)) ? Qt::Checked : Qt::Unchecked;
    }
    return QIdentityProxyModel::data(index, role);
}

bool TickableFilesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole)
        return QIdentityProxyModel::setData(index, value, role);
    const int item = itemOf(index);
    if (item < 0 || !canBeTicked(item))
        return false;
    // Qt::PartiallyChecked counts as unticked.
    const bool ticked = value.toInt() == Qt::Checked;
    // An unchanged state is accepted without a signal, so a repeated click reports nothing.
    if (ticked == isTicked(item))
        return true;
    setTicked(item, ticked);
    emit userTicked(item, ticked);
    return true;
}

} // namespace job::ui
