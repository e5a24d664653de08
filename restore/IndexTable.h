#pragma once
// The loaded backup index text: one row per line, one cell per TAB-separated field (the
// hidden grid vsTXT of the restore page). Row 0 is the header line, rows 1 and on the
// entries. The index search fills it and the tree build reads and empties it, giving back
// the entries' text as it goes. An index
// may hold a million lines, so the cells are packed: the table costs little more than
// its text.

#include "core/PackedTextRows.h"

#include <QStringView>

#include <array>
#include <cstdint>

namespace restore {

// The fields of an index line; a line with more is kept with its first ten.
inline constexpr int kIndexColumns = 10;

// The fields of an index line, as the backup's index writer lays them out.
enum IndexField {
    kFieldTag = 0, // header: the format tag
    kFieldName = 1,
    kFieldOrigin = 2,
    kFieldSize = 3,
    kFieldType = 4,
    kFieldModified = 5,
    kFieldSplit = 6, // split file: its piece count; piece: its number
    kFieldStart = 7, // split file: its first disc
    kFieldEnd = 8,   // split file: its last disc
    kFieldDisc = 9,  // entry: its disc; header: the disc count
};

// An index line split at every TAB: its first ten fields (missing ones empty) and how many
// fields it has in all.
struct IndexLineFields {
    std::array<QStringView, kIndexColumns> fields{};
    int count = 0;
};
IndexLineFields SplitIndexLine(QStringView line);

class IndexTable {
public:
    static constexpr int kColumns = kIndexColumns;

    int rows() const { return static_cast<int>(header_.size() + entries_.size()); }

    // The field count of the widest line appended since the last clear.
    int widestLine() const { return widest_; }

    // Appends one line of the index text, split at every TAB.
    void appendLine(QStringView line);

    // The text of a cell as it stands; "" outside the table.
    QStringView cell(int row, int column) const;

    // The value of the leading decimal number of a cell (an optional sign, then digits);
    // 0 when the text does not begin with one.
    std::int64_t number(int row, int column) const;

    // Gives back the text of entry rows before `row`: their cells read "" from now on. The
    // header row stays.
    void releaseEntriesBefore(int row);

    // No rows; the memory is given back.
    void clear();

private:
    core::PackedTextRows header_{kColumns};
    core::PackedTextRows entries_{kColumns};
    int widest_ = 0;
};

// The leading decimal number of a text, as IndexTable::number reads a cell; saturates
// instead of overflowing.
std::int64_t LeadingNumber64(QStringView text);

} // namespace restore
