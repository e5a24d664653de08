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
class TaskPane;
} // namespace core

namespace shell {
class ScheduleList;
} // namespace shell

namespace shell::ui {

class StartOptionsPanel;

class StartPage final : public QWidget {
    Q_OBJECT

public:
    // iconFolder: where the pictures of the pane and the logo are.
    StartPage(core::RecentBackups& recentBackups, core::DiscRecords& discRecords,
              core::RecordCommands& commands, ScheduleList& scheduleList, const QString& iconFolder,
              QWidget* parent = nullptr);

    core::TaskPane* taskPane() const { return taskPane_; }
    StartOptionsPanel* optionsPanel() const { return options_; }
    core::GridView* recentView() const { return recent_; }
    core::GridView* discView() const { return discs_; }
    core::GridView* scheduleView() const { return schedule_; }
    core::DropDownButton* scheduleButton() const { return scheduleButton_; }

    // The picture of the logo, which the notice and the about box show too.
    static QString logoPicture(const QString& iconFolder);

private:
    void buildExplorerBar(const QString& iconFolder);
    QWidget* buildLogoPanel(const QString& iconFolder);

    core::TaskPane* taskPane_;
    StartOptionsPanel* options_;
    core::GridView* recent_;
    core::GridView* discs_;
    core::GridView* schedule_;
    core::DropDownButton* scheduleButton_;
};

} // namespace shell::ui
