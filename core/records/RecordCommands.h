#pragma once
// The start page's record buttons: "&Recent Backup Record" over the recent backups and
// "&Disc Record" over the disc records, with their items, the rules that enable them,
// and opening a job by double-clicking a recent backup. None of them tests the action
// flags: the start page cannot be reached while an action runs.

#include <QObject>

namespace core {

class DiscRecords;
class GridPrintExport;
class JobFileOpener;
class MessagePrompt;
class RecentBackups;

class RecordCommands final : public QObject {
    Q_OBJECT

public:
    // Items of the recent-backups button.
    static constexpr int kRecentOpenJob = 1;
    static constexpr int kRecentDelete = 2;
    static constexpr int kRecentClearAll = 3;
    static constexpr int kRecentPrint = 4;
    static constexpr int kRecentExport = 5;
    // Items of the disc-records button.
    static constexpr int kDiscPrint = 1;
    static constexpr int kDiscExport = 2;
    static constexpr int kDiscDelete = 3;
    static constexpr int kDiscClearAll = 4;

    RecordCommands(RecentBackups& recent, DiscRecords& discs, GridPrintExport& printExport,
                   MessagePrompt& prompt, JobFileOpener& jobs, QObject* parent = nullptr);

    // Sets the items whose state depends on the records: announces, through
    // mainCmdsSet, whether each list holds a record.
    void setMainCommands();

    // When a list drops down.
    bool recentItemEnabled(int item) const;
    bool discItemEnabled(int item) const;

    void recentItemChosen(int item);
    void discItemChosen(int item);

    // A double click on row `row` of the recent backups: opens its job file when the
    // row is a record whose job file exists.
    void recentRowOpened(int row);

signals:
    // Items 2 and 3 of the recent-backups button follow recentRecords, items 1 to 4 of
    // the disc-records button follow discRecords.
    void mainCmdsSet(bool recentRecords, bool discRecords);

private:
    bool confirmClearAll(const QString& question);

    RecentBackups& recent_;
    DiscRecords& discs_;
    GridPrintExport& printExport_;
    MessagePrompt& prompt_;
    JobFileOpener& jobs_;
};

} // namespace core
