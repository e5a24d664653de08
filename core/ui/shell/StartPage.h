#pragma once
// The start page: the task pane down its left side (a place the program fills), the
// logo panel, the recent backups, the schedule list and the disc records with their
// drop-down buttons.

#include <QWidget>

class QHBoxLayout;

namespace core {

class DiscRecords;
class DropDownButton;
class GridView;
class RecentBackups;
class RecordCommands;
class ScheduleList;

class StartPage final : public QWidget {
    Q_OBJECT

public:
    StartPage(RecentBackups& recentBackups, DiscRecords& discRecords, RecordCommands& commands,
              ScheduleList& scheduleList, const QString& logoPicture, QWidget* parent = nullptr);

    // Puts the task pane at the left edge of the page.
    void setTaskPane(QWidget* pane);

    GridView* recentView() const { return recent_; }
    GridView* discView() const { return discs_; }
    GridView* scheduleView() const { return schedule_; }
    DropDownButton* scheduleButton() const { return scheduleButton_; }

private:
    QWidget* buildLogoPanel(const QString& logoPicture);

    QHBoxLayout* paneSlot_;
    GridView* recent_;
    GridView* discs_;
    GridView* schedule_;
    DropDownButton* scheduleButton_;
};

} // namespace core
