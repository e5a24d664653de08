#pragma once
// The start page: the task pane down its left side, and beside it the logo panel, the
// recent backups, the schedule list and the disc records with their drop-down buttons.
// The pane and the lists above the disc records keep their design sizes; the disc
// records take the height left, and everything beside the pane the width left.

#include <QWidget>

class QLabel;

namespace core {

class DiscRecords;
class DropDownButton;
class GridView;
class RecentBackups;
class RecordCommands;
class ScheduleList;
class StartOptionsPanel;
class TaskPane;

class StartPage final : public QWidget {
    Q_OBJECT

public:
    // iconFolder: where the pictures of the pane and the logo are.
    StartPage(RecentBackups& recentBackups, DiscRecords& discRecords, RecordCommands& commands,
              ScheduleList& scheduleList, const QString& iconFolder, QWidget* parent = nullptr);

    TaskPane* taskPane() const { return taskPane_; }
    StartOptionsPanel* optionsPanel() const { return options_; }
    GridView* recentView() const { return recent_; }
    GridView* discView() const { return discs_; }
    GridView* scheduleView() const { return schedule_; }
    DropDownButton* scheduleButton() const { return scheduleButton_; }

    // The picture of the logo, which the notice and the about box show too.
    static QString logoPicture(const QString& iconFolder);

private:
    void buildExplorerBar(const QString& iconFolder);
    QWidget* buildLogoPanel(const QString& iconFolder);

    TaskPane* taskPane_;
    StartOptionsPanel* options_;
    GridView* recent_;
    GridView* discs_;
    GridView* schedule_;
    DropDownButton* scheduleButton_;
};

} // namespace core
