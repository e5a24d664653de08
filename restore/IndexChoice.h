#pragma once
// The index chooser without its window: one row per index file found, sorted by backup time
// with the newest last (and preselected), and the opening of the chosen row's index through
// the main window's index read. The window may not close while an index is being opened.

#include "job/plan/FoundIndex.h"

#include <QString>

#include <functional>
#include <vector>

namespace restore {

struct IndexChoiceRow {
    QString drive;   // "Drive ": "E:"
    QString jobName; // "Backup job name": the id less its last 20 characters, trimmed
    QString type;    // "Backup Type   ": "Differential" or "Full"
    QString time;    // "Backup Time         ": formatIndexTime(timeKey)
    QString timeKey; // yyyy-mm-dd-hh-nn, the sort key
    job::FoundIndex found;
};

// The display text of a time key "yyyy-mm-dd-hh-nn": the locale's short date and time, as
// the restore tree shows file dates; "" when the key is no valid moment.
QString formatIndexTime(const QString& key);

// The row of one found index file.
IndexChoiceRow makeIndexChoiceRow(const job::FoundIndex& found);

class IndexChoice {
public:
    // readIndex: the index reading's load of a found index file, which reports its own errors.
    IndexChoice(const std::vector<job::FoundIndex>& found,
                std::function<void(const job::FoundIndex& index)> readIndex);

    const std::vector<IndexChoiceRow>& rows() const { return rows_; }
    // The row selected when the chooser opens: the newest backup (-1 for no rows).
    int preselectedRow() const { return static_cast<int>(rows_.size()) - 1; }

    // The status line shown while `row` is opened.
    QString loadingText(int row) const;

    // Opens the index of `row` (ignored for a row that does not exist). `openingIndex()` is
    // true for as long as the index is read.
    void openSelectedIndex(int row);
    bool openingIndex() const { return openingIndex_; }

private:
    std::vector<IndexChoiceRow> rows_;
    std::function<void(const job::FoundIndex&)> readIndex_;
    bool openingIndex_ = false;
};

} // namespace restore
