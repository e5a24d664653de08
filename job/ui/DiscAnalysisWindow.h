#pragma once
// The disc analysis ("Disc Analysis"): the plan's totals, one row per planned disc with its
// label and how full it is, and the files of the disc chosen by a double-click. Its two
// boxes are settings: open it after each estimate, and list files with their path.

#include "job/DiscAnalysis.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QTableView;

namespace job::ui {

class DiscFilesModel;
class DiscRowsModel;

class DiscAnalysisWindow final : public QDialog {
    Q_OBJECT

public:
    DiscAnalysisWindow(const DiscAnalysis& analysis, const QString& settingsFile,
                       QWidget* parent = nullptr);

    // Lists the files of disc n.
    void showDiscContents(int disc);
    int listedDisc() const;

    QTableView* discGrid() const { return discs_; }
    QTableView* fileGrid() const { return files_; }
    QCheckBox* showPathBox() const { return showPath_; }
    QCheckBox* showInfoBox() const { return showInfo_; }
    // The value beside a statistics caption ("Disc Type:" ...).
    QString statistic(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildStatistics();

    const DiscAnalysis& analysis_;
    QString settingsFile_;
    DiscRowsModel* discModel_;
    DiscFilesModel* fileModel_;
    QTableView* discs_;
    QTableView* files_;
    QCheckBox* showPath_;
    QCheckBox* showInfo_;
    std::vector<std::pair<QString, QLabel*>> statistics_;
    bool activated_ = false;
};

} // namespace job::ui
