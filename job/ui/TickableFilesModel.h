#pragma once
// The item selector's file list: the items of one folder (or of the desktop) from the file
// system model, each with a check box. The ticked and the no-longer-tickable items are kept
// by path, and a folder change starts both afresh. A tick by the user is reported; a tick
// set through TickableItemList is not.

#include "job/TickableItemList.h"

#include <QIdentityProxyModel>
#include <QSet>

class QFileSystemModel;

namespace job::ui {

class DesktopPlacesModel;

class TickableFilesModel final : public QIdentityProxyModel, public TickableItemList {
    Q_OBJECT

public:
    explicit TickableFilesModel(QObject* parent = nullptr);

    // Shows the folder, or the desktop for "".
    void showFolder(const QString& path);
    const QString& folder() const { return folder_; }
    // The folder shown, as the views' root.
    QModelIndex folderIndex() const;
    QFileSystemModel& files() const { return *files_; }

    QModelIndex itemIndex(int item) const;
    // The item of a view's index in the folder shown; -1 for any other.
    int itemOf(const QModelIndex& index) const;

    int itemCount() const override;
    QString itemPath(int item) const override;
    bool isFolderItem(int item) const override;
    bool isTicked(int item) const override;
    bool canBeTicked(int item) const override;
    void setTicked(int item, bool ticked) override;
    void setTickable(int item, bool tickable) override;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The user ticked or unticked the item's box.
    void userTicked(int item, bool ticked);
    // Items of the folder shown arrived (they are listed after the change).
    void itemsListed();

private:
    QString pathOf(const QModelIndex& index) const;
    void changed(int item);

    QFileSystemModel* files_;
    DesktopPlacesModel* desktop_;
    QString folder_;
    QSet<QString> ticked_;
    QSet<QString> untickable_;
};

} // namespace job::ui
