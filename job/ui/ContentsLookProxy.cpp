/*
 * Passes the contents model's data through unchanged, except for three roles: the Name column's
 * icon, the foreground colour of refused items, and a bold font for the name and date of items
 * whose source is missing. Each icon is drawn once per key and kept in icons_. A reset of the
 * model empties that cache.
 */
#include "job/ui/ContentsLookProxy.h"

#include "core/ui/ShellIcons.h"
#include "job/ContentsColumn.h"
#include "job/ContentsRow.h"
#include "job/ContentsTableModel.h"

#include <QBrush>
#include <QFont>

namespace job::ui {

ContentsLookProxy::ContentsLookProxy(QObject* parent) : QIdentityProxyModel(parent) {
    // Emptied on reset because every row and its source may be new.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { icons_.clear(); });
}

QPixmap ContentsLookProxy::iconOf(const QModelIndex& index) const {
    const bool missing = index.data(ContentsTableModel::MissingSourceRole).toBool();
    const int kind = index.data(ContentsTableModel::ItemKindRole).toInt();
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString source = index.data(ContentsTableModel::SourcePathRole).toString();
    // A missing item has no file to ask, so its key is built from its kind and name; for example
    // kind 2 and name "a.txt" give "?2/a.txt". Any other item is keyed by its source path.
    const QString key = missing ? QStringLiteral("?%1/").arg(kind) + name : source;
    if (const auto known = icons_.constFind(key); known != icons_.constEnd())
        return *known;
    QPixmap icon;
    if (missing)
        icon = core::getShellIconForName(name, kind).picture;
    else if (index.data(ContentsTableModel::SourceOnDiscRole).toBool())
        // An entry on a disc looks as its name and kind make it look.
        icon = core::getShellIconForName(source, kind).picture;
    else
        icon = core::showSmallFileIcon(source);
    icons_.insert(key, icon);
    return icon;
}

QVariant ContentsLookProxy::data(const QModelIndex& index, int role) const {
    const auto column = static_cast<ContentsColumn>(index.column());
    // Only the Name column carries an icon.
    if (role == Qt::DecorationRole && column == ContentsColumn::Name)
        return iconOf(index);
    // An item a backup cannot take: its row stands out, its tip says why.
    if (role == Qt::ForegroundRole && index.data(ContentsTableModel::RefusedItemRole).toBool())
        return QBrush(kRefusedItemColour);
    // Only the Name and Modified cells of a missing item turn bold.
    if (role == Qt::FontRole &&
        (column == ContentsColumn::Name || column == ContentsColumn::Modified) &&
        index.data(ContentsTableModel::MissingSourceRole).toBool()) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Every other role comes from the contents model unchanged.
    return QIdentityProxyModel::data(index, role);
}

} // namespace job::ui
