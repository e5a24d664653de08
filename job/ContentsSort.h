#pragma once
// Sorting the items by a header click: the first click on a header sorts ascending,
// each further click on the same header reverses the order. Sizes sort by their
// value in kilobytes as the size text gives it, dates by "yyyymmddhhmmss" keys
// ("<Not Existing>" being its own key), other columns by their text.

#include "job/ContentsColumn.h"
#include "job/JobContents.h"

#include <QLocale>

#include <array>

namespace job {

// The sort key of a size text: its number, read with the locale's digit grouping and
// decimal sign, in kilobytes ("1.5 MB" is 1536, "1,023 KB" 1023, "2 GB" 2097152).
// An empty text is 0.
double sizeSortKey(const QString& sizeText, const QLocale& locale);

// The sort key of a row's date cell.
QString modifiedSortKey(const ContentsRow& row);

class ContentsSort {
public:
    // Sorts the rows by the column and remembers the direction; returns whether it
    // sorted ascending.
    bool sortBy(JobContents& contents, ContentsColumn column, const QLocale& locale);

private:
    std::array<bool, kContentsColumnCount> ascending_{}; // the last sort of each column
};

} // namespace job
