/*
 * Keeps the start page's recent backups in a row grid backed by a record file: loading replaces
 * all rows, and insertNewest, setNewestNote and deleteCurrent each edit the rows and then save the
 * whole list. Columns 0 to 6 have fixed captions, alignments and widths; the job file column stays
 * hidden.
 */
#include "core/records/RecentBackups.h"

namespace core {

namespace {

// With 100 records and the caption row there are 101 rows; the next insert makes 102, above
// kCutAbove, so cutting to 100 rows leaves 99 records.
constexpr int kCutAbove = RecentBackups::kMaxRows; // rows, the caption row counted
constexpr int kCutTo = 100;

} // namespace

const GridKind& RecentBackups::fileKind() {
    static const GridKind kind{QStringLiteral("recent"), RecentBackupRecord::kColumns, kMaxRows,
                               qint64(4) << 20, kRecordCellMaxLength};
    return kind;
}

RecentBackups::RecentBackups(const QString& file, QObject* parent)
    : RowGrid(parent), file_(file, fileKind(), QStringLiteral("recent backups")) {}

GridColumn RecentBackups::column(int column) const {
    switch (column) {
    case 0:
        return {RecentBackupRecord::captions()[0], ColumnAlign::Left, 20};
    case 1:
        return {RecentBackupRecord::captions()[1], ColumnAlign::Left, 47};
    case 2:
        return {RecentBackupRecord::captions()[2], ColumnAlign::Right, 14};
    case 3:
        return {RecentBackupRecord::captions()[3], ColumnAlign::Right, 16};
    case 4:
        return {RecentBackupRecord::captions()[4], ColumnAlign::Left, 12};
    case 5:
        return {RecentBackupRecord::captions()[5], ColumnAlign::Centre, 6};
    case 6:
        return {RecentBackupRecord::captions()[6], ColumnAlign::Left, 34};
    default:
        // Column 7, the job file, lands here: no caption, no width, hidden.
        return {QString(), ColumnAlign::Left, 0, true};
    }
}

void RecentBackups::loadRecentBackups(MessagePrompt& prompt) {
    replaceRows(file_.loadRecords<RecentBackupRecord>(prompt));
}

bool RecentBackups::saveRecentBackup() {
    return file_.save(*this);
}

void RecentBackups::insertNewest(const RecentBackupRecord& record) {
    insertRow(1, record);
    if (rows() > kCutAbove)
        cutToRows(kCutTo);
    saveRecentBackup();
}

void RecentBackups::setNewestNote(const QString& note) {
    // With no records nothing changes and nothing is saved.
    if (!hasRecords())
        return;
    changeRow(1, [&](RecentBackupRecord& newest) { newest.note = note; });
    saveRecentBackup();
}

void RecentBackups::deleteCurrent() {
    if (currentRow() > 0)
        removeRows(currentRow(), currentRow());
    saveRecentBackup();
}

QString RecentBackups::jobFile(int row) const {
    // Row 0 is the caption row, so a job file is read only for rows 1 to dataRows().
    if (row < 1 || row > dataRows())
        return {};
    return this->row(row).jobFile.trimmed();
}

} // namespace core
