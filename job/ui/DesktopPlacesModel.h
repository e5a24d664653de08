#pragma once
// The item selector's desktop: the top level above every folder, with no path of its own.
// It lists the home folder, the root folder and the mounted volumes, each with its path
// where the file system model keeps it.

#include <QAbstractListModel>
#include <QFileIconProvider>
#include <QStringList>

namespace job::ui {

class DesktopPlacesModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit DesktopPlacesModel(QObject* parent = nullptr);

    // Lists the places again (volumes come and go).
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList paths_;
    QStringList names_;
    QFileIconProvider icons_;
};

} // namespace job::ui
