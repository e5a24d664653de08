/*
 * Sorts the contents grid by one column. Each column is mapped to a key that is either a number or
 * a text. The rows' positions are then stably sorted on those keys, and the new order is applied
 * in one reorder. Sizes become numbers scaled by their unit, and dates become compact timestamps,
 * so the order follows value rather than display text.
 */
#include "job/ContentsSort.h"

#include "core/texts/CompactTimestamp.h"

#include <algorithm>
#include <numeric>
#include <variant>

namespace job {

namespace {

// Generic comparison of cell texts: numbers by value and before texts, texts
// without regard to case.
int genericCompare(const QString& a, const QString& b) {
    bool aNumber = false;
    bool bNumber = false;
    const double aValue = a.toDouble(&aNumber);
    const double bValue = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return aValue < bValue ? -1 : aValue > bValue ? 1 : 0;
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    return a.compare(b, Qt::CaseInsensitive);
}

using SortKey = std::variant<double, QString>;

int compareKeys(const SortKey& a, const SortKey& b) {
    if (const auto* x = std::get_if<double>(&a)) {
        // The keys of one sort all come from one column, so b holds a double whenever a does.
        const double y = std::get<double>(b);
        return *x < y ? -1 : *x > y ? 1 : 0;
    }
    return genericCompare(std::get<QString>(a), std::get<QString>(b));
}

SortKey keyOf(const ContentsRow& row, ContentsColumn column, const QLocale& locale) {
    switch (column) {
    case ContentsColumn::Name:
        return row.nameOnDisc;
    case ContentsColumn::Size:
        return sizeSortKey(row.sizeText, locale);
    case ContentsColumn::Type:
        return row.typeName;
    case ContentsColumn::Modified:
        return modifiedSortKey(row);
    case ContentsColumn::IncludeSubfolders:
        // The box sorts by the numeric value of its CellCheck enumerator.
        return static_cast<double>(row.includeSubfolders);
    case ContentsColumn::SourcePath:
        return row.sourcePath;
    }
    return QString();
}

} // namespace

// For example, with "," as the group separator, "1,234 KB" gives 1234 and "2 MB" gives 2 * 1024 =
// 2048. A unit that is neither MB nor GB keeps factor 1. An empty or unparsable text gives 0.
double sizeSortKey(const QString& sizeText, const QLocale& locale) {
    const QString text = sizeText.trimmed();
    if (text.isEmpty())
        return 0;
    double factor = 1;
    if (text.endsWith(QLatin1String("MB")))
        factor = 1024;
    else if (text.endsWith(QLatin1String("GB")))
        factor = 1048576;
    QString number = text.section(u' ', 0, 0);
    number.remove(locale.groupSeparator());
    bool ok = false;
    const double value = locale.toDouble(number, &ok);
    return ok ? value * factor : 0;
}

QString modifiedSortKey(const ContentsRow& row) {
    // A missing source keeps its "<Not Existing>" text, which then compares as text against the
    // timestamps of the other rows.
    if (row.modifiedText == kNotExisting || !row.modified.isValid())
        return row.modifiedText;
    return core::toCompactTimestamp(row.modified);
}

bool ContentsSort::sortBy(JobContents& contents, ContentsColumn column, const QLocale& locale) {
    const auto slot = static_cast<std::size_t>(column);
    // Each column keeps its own direction, and each click on that column flips it.
    const bool ascending = !ascending_[slot];
    ascending_[slot] = ascending;

    std::vector<SortKey> keys;
    keys.reserve(static_cast<std::size_t>(contents.count()));
    for (const ContentsRow& row : contents.rows())
        keys.push_back(keyOf(row, column, locale));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // With a stable sort, rows with equal keys keep their order. Descending uses c > 0 instead of
    // reversing the result, so ties keep their order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c =
            compareKeys(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
        return ascending ? c < 0 : c > 0;
    });
    contents.reorder(order);
    return ascending;
}

} // namespace job
