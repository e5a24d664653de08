#pragma once
// The Qt item model of the contents grid over the job's rows. It shows the rows and
// passes the user's edits to the edit handler; the rows stay in JobContents. Icons, fonts
// and colours are added by the window side (from MissingSourceRole, SourceOnDiscRole,
// RefusedItemRole and the source). An item a backup cannot take (on a disc, or without a full
// path of this machine) carries the reason as its tip.

#include "job/ContentsColumn.h"
#include "job/ContentsListener.h"

#include <QAbstractTableModel>

namespace job {

class ContentsEditHandler;
class JobContents;

class ContentsTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        MissingSourceRole = Qt::UserRole + 1, // bool: the source was not found
        ItemKindRole,                         // int: ItemKind
        SourcePathRole,                       // QString
        SourceOnDiscRole,                     // bool: the source is on the disc in a drive
        RefusedItemRole,                      // bool: a backup cannot take the item
    };

    ContentsTableModel(JobContents& contents, ContentsEditHandler* editHandler,
                       QObject* parent = nullptr);
    ~ContentsTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The current item row of the contents changed (-1: none).
    void contentsCurrentChanged(int row);

private:
    // Turns the contents' notifications into the model's.
    class Forwarder final : public ContentsListener {
    public:
        explicit Forwarder(ContentsTableModel& model) : model_(model) {}
        void beginInsertRows(int first, int last) override;
        void endInsertRows() override;
        void beginRemoveRows(int first, int last) override;
        void endRemoveRows() override;
        void beginMoveRow(int from, int to) override;
        void endMoveRow() override;
        void beginReset() override;
        void endReset() override;
        void rowChanged(int row) override;
        void currentRowChanged(int row) override;

    private:
        ContentsTableModel& model_;
    };

    JobContents& contents_;
    ContentsEditHandler* editHandler_;
    Forwarder forwarder_{*this};
};

} // namespace job
