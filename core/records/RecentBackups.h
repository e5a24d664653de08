#pragma once
// The recent backups of the start page: one RecentBackupRecord per backup run, newest
// first, kept in their file across runs and saved after every change. The list keeps at
// most 100 records; adding a 101st cuts it to 99.

#include "core/grids/RowGrid.h"
#include "core/records/RecentBackupRecord.h"
#include "core/records/RecordFile.h"

namespace core {

class MessagePrompt;

class RecentBackups final : public RowGrid<RecentBackupRecord> {
    Q_OBJECT

public:
    static constexpr int kJobFileColumn = 7;
    static constexpr int kMaxRows = 101; // the caption row and 100 records

    // RecentBackup.dat: the program never writes more than kMaxRows rows; a record takes a
    // few hundred bytes, so 4 MB leaves room for long names and paths.
    static const GridKind& fileKind();

    explicit RecentBackups(const QString& file, QObject* parent = nullptr);

    int columnCount() const override { return RecentBackupRecord::kColumns; }
    GridColumn column(int column) const override;

    // Loads the file at start. A missing file leaves no records; a damaged one is set
    // aside and the user told (RecordFile).
    void loadRecentBackups(MessagePrompt& prompt);

    // Stores the whole list; false when it was not written (the caller ignores it).
    bool saveRecentBackup();

    // The record of a backup that has started, inserted as the newest; when the list
    // then has more than 101 rows it is cut to 100 (99 records). Saves.
    void insertNewest(const RecentBackupRecord& record);

    // Writes the note of the newest record when there is one, and saves.
    void setNewestNote(const QString& note);

    // Removes the current record when there is one (nothing otherwise); saves either way.
    void deleteCurrent();

    // Removes every record, without saving.
    void clearAll() { replaceRows({}); }

    // The job file of a record, trimmed; "" for the caption row or outside the list.
    QString jobFile(int row) const;

private:
    RecordFile file_;
};

} // namespace core
