#pragma once
// The loaded backup index text: one row per line, one cell per TAB-separated field (the
// hidden grid vsTXT of the restore page). Row 0 is the header line, rows 1 and on the
// entries. The index search fills it and the tree build reads and empties it, giving back
// the entries' text as it goes. An index may hold a million lines, so the table keeps the
// text as it was read, UTF-8, in one block (reserved once from the size the archive gives)
// with where each line ends: it costs little more than the text, and a line is split into
// its fields only when it is read. The restore page's table keeps none of the entries' text:
// it makes each entry line into its tree row as it comes (makeTreeRowsAsRead).

#include "core/files/MappedBytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace restore {

// The fields of an index line; a line with more is kept with its first ten.
inline constexpr int kIndexColumns = 10;

// The fields of an index line, as the backup's index writer lays them out.
inline constexpr int kFieldTag = 0;  // header: the format tag
inline constexpr int kFieldFlag = 0; // entry: "1" top-level, "2" nested
inline constexpr int kFieldName = 1;
inline constexpr int kFieldOrigin = 2;
inline constexpr int kFieldSize = 3;
inline constexpr int kFieldType = 4;
inline constexpr int kFieldModified = 5;
inline constexpr int kFieldSplit = 6; // split file: its piece count; piece: its number
inline constexpr int kFieldStart = 7; // split file: its first disc
inline constexpr int kFieldEnd = 8;   // split file: its last disc
inline constexpr int kFieldDisc = 9;  // entry: its disc; header: the disc count

// An index line split at every TAB: its first ten fields (missing ones empty) and how many
// fields it has in all. Of the text (UTF-16) or of the bytes as read (UTF-8).
template <typename View>
struct IndexLineFieldsOf {
    std::array<View, kIndexColumns> fields{};
    int count = 0;
};
using IndexLineFields = IndexLineFieldsOf<QStringView>;
using IndexLineBytes = IndexLineFieldsOf<QByteArrayView>;
IndexLineFields splitIndexLine(QStringView line);
IndexLineBytes splitIndexLine(QByteArrayView line);

struct BuiltTree;
class TreeRowMaker;

class IndexTable {
public:
    static constexpr int kColumns = kIndexColumns;

    IndexTable();
    ~IndexTable();
    IndexTable(IndexTable&& other) noexcept;
    IndexTable& operator=(IndexTable&& other) noexcept;

    int rows() const;

    // From now on (a clear included) the entry lines appended become the restore tree's rows
    // as they come (TreeRowMaker), the first left out when its Name on Disc is exactly
    // `installerName`: their text is not kept, their cells read "". The header row stays as
    // it is. The restore page's table: a loaded index costs the memory of its tree only.
    void makeTreeRowsAsRead(const QString& installerName);
    bool makesTreeRows() const { return makesTreeRows_; }
    // The rows made of the entry lines since the last clear; the table keeps only its header.
    BuiltTree takeTreeRows();

    // The field count of the widest line appended since the last clear.
    int widestLine() const { return widest_; }

    // Room for `bytes` of entry text in all; only address space until it is filled. A table
    // that makes tree rows reserves room for the rows such a text may hold.
    void reserveText(std::int64_t bytes);

    // Appends one line of the index text, split at every TAB: as read (UTF-8), or as text.
    void appendLine(QByteArrayView line);
    void appendLine(QStringView line);
    // The same of a line already split (`fields` of `line`), which is not split again.
    void appendLine(QByteArrayView line, const IndexLineBytes& fields);

    // The fields of a row as read; none outside the table.
    IndexLineBytes lineBytes(int row) const;

    // The text of a cell as it stands; "" outside the table.
    QString cell(int row, int column) const;
    QByteArrayView cellBytes(int row, int column) const;

    // The value of the leading decimal number of a cell (an optional sign, then digits);
    // 0 when the text does not begin with one.
    std::int64_t number(int row, int column) const;

    // Gives back the text of entry rows before `row`: their cells read "" from now on. The
    // header row stays.
    void releaseEntriesBefore(int row);

    // No rows; the memory is given back.
    void clear();

private:
    void makeTreeRow(const IndexLineBytes& fields);

    QByteArray header_; // null until the first line
    core::MappedBytes entries_;
    std::vector<std::size_t> lineEnds_; // of each entry line in entries_
    int released_ = 0;                  // entry rows before this one have no text
    int widest_ = 0;
    bool makesTreeRows_ = false;
    QString installerName_;
    std::int64_t reservedText_ = 0;
    std::unique_ptr<TreeRowMaker> treeRows_; // once an entry line came
};

// The text of a field's UTF-8 bytes; a byte order mark in them is a character of the text
// (the parser drops one only before a whole line).
QString indexFieldText(QByteArrayView bytes);
// The same into `text`, which keeps its memory: a pass over many fields makes no text each.
void readIndexFieldText(QByteArrayView bytes, QString& text);

// The leading decimal number of a text, as IndexTable::number reads a cell; saturates
// instead of overflowing.
std::int64_t leadingNumber64(QStringView text);
std::int64_t leadingNumber64(QByteArrayView text);

} // namespace restore
