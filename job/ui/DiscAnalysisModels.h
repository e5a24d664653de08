#pragma once
// The two grids of the disc analysis: the planned discs, and the files of the disc listed.
// The file grid keeps only the plan rows it lists and makes each row's texts when a view
// asks, so a disc of a hundred thousand files lists at once.

#include "job/DiscAnalysis.h"

#include <QAbstractTableModel>
#include <QIcon>

namespace job::ui {

class DiscRowsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Number, Label, Image, Use, ColumnCount };
    // The fill of the disc in percent, for the bar of the last column.
    static constexpr int kPercentRole = Qt::UserRole + 1;

    DiscRowsModel(std::vector<DiscAnalysisDisc> discs, QIcon discPicture,
                  QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<DiscAnalysisDisc> discs_;
    QIcon discPicture_;
};

class DiscFilesModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Size, Modified, Note, SourcePath, ColumnCount };

    explicit DiscFilesModel(const DiscAnalysis& analysis, QObject* parent = nullptr);

    // Lists the files of disc n (0: none).
    void showDisc(int disc, bool showPath);
    int disc() const { return disc_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const DiscAnalysis& analysis_;
    std::vector<std::size_t> rows_;
    int disc_ = 0;
    bool showPath_ = false;
};

} // namespace job::ui
