#pragma once
// The items of a backup job in their order, with the current item row. Rows are
// counted from 0 here (the grid's row 1 is row 0); -1 stands for "no item row".
// Holds many rows: each change is one vector operation and one notification.

#include "job/ContentsListener.h"
#include "job/ContentsRow.h"

#include <optional>
#include <vector>

namespace job {

enum class RenameOutcome {
    Renamed,   // the row has the trimmed text
    Unchanged, // the trimmed text is the name it had
    Empty,     // nothing but blanks: the row keeps its name
    Duplicate, // another row has that name, ignoring case: the row keeps its name
};

class JobContents {
public:
    JobContents() = default;
    JobContents(const JobContents&) = delete;
    JobContents& operator=(const JobContents&) = delete;

    void addListener(ContentsListener* listener);
    void removeListener(ContentsListener* listener);

    int count() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    const ContentsRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    const std::vector<ContentsRow>& rows() const { return rows_; }

    // The current item row, or -1. Setting a row outside the items sets -1.
    int current() const { return current_; }
    void setCurrent(int row);

    void append(ContentsRow row);
    void replaceAll(std::vector<ContentsRow> rows); // the current row becomes -1
    void clear();

    // Removes the row. The current row keeps its number while a row has it, else it
    // becomes the last row (or -1 when none is left).
    void remove(int row);

    // Moves one row to position `to`; the rows between shift by one.
    void move(int from, int to);

    // Puts the rows in a new order: position i receives the row that was at order[i]
    // (a permutation of all rows). The current row follows its item.
    void reorder(const std::vector<int>& order);

    void setIncludeSubfolders(int row, core::CellCheck state);

    // The rename rule of the Name on Disc cell: the text is trimmed and compared,
    // ignoring case, with the name of every other row.
    RenameOutcome rename(int row, const QString& text);

    // The first row whose name equals `name` (exactly, or ignoring case).
    std::optional<int> findName(const QString& name, Qt::CaseSensitivity cs) const;

private:
    template <typename Call>
    void notify(Call call);

    std::vector<ContentsRow> rows_;
    std::vector<ContentsListener*> listeners_;
    int current_ = -1;
};

} // namespace job
