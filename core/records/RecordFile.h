#pragma once
// The file of a record list kept across runs (disc records, recent backups): the whole
// grid, caption row first, in the grid-file format.
//
// A file that cannot be read is never overwritten: it is renamed aside and the user is
// told once, so the next save starts a new file and the old records stay recoverable.
// When even the rename fails, saving stays off for the rest of the run.

#include "core/gridfile/GridFile.h"

#include <QList>
#include <QString>

#include <vector>

namespace core {

// The longest cell a record file holds: far beyond any name, path or note a record has.
inline constexpr int kRecordCellMaxLength = 8192;

class MessagePrompt;
class TextGrid;

class RecordFile {
public:
    // kind: the grid-file kind with its bounds; what: the records' name in messages
    // ("disc records").
    RecordFile(QString path, GridKind kind, QString what)
        : path_(std::move(path)), kind_(std::move(kind)), what_(std::move(what)) {}

    const QString& path() const { return path_; }

    // The data rows of the file (the caption row dropped), each with exactly the kind's
    // columns; none when the file is missing, damaged or beyond the kind's bounds.
    std::vector<QList<QString>> load(MessagePrompt& prompt);

    // The same as records; a Row takes its cells through setCell(column, text).
    template <typename Row>
    std::vector<Row> loadRecords(MessagePrompt& prompt) {
        std::vector<Row> records;
        for (const QList<QString>& cells : load(prompt)) {
            Row& record = records.emplace_back();
            for (int c = 0; c < Row::kColumns; ++c)
                record.setCell(c, cells.value(c));
        }
        return records;
    }

    // Writes the whole grid, caption row and hidden columns included, atomically;
    // false when the file was not written.
    bool save(const TextGrid& grid);

    bool savingBlocked() const { return savingBlocked_; }

private:
    QString path_;
    GridKind kind_;
    QString what_;
    bool savingBlocked_ = false;
};

} // namespace core
