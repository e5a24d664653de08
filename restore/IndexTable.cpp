#include "restore/IndexTable.h"

#include <array>
#include <limits>

namespace restore {

IndexLineFields SplitIndexLine(QStringView line) {
    IndexLineFields split;
    qsizetype start = 0;
    while (true) {
        const qsizetype tab = line.indexOf(u'\t', start);
        if (split.count < kIndexColumns)
            split.fields[static_cast<std::size_t>(split.count)] =
                line.mid(start, tab < 0 ? line.size() - start : tab - start);
        ++split.count;
        if (tab < 0)
            return split;
        start = tab + 1;
    }
}

void IndexTable::appendLine(QStringView line) {
    const IndexLineFields split = SplitIndexLine(line);
    widest_ = std::max(widest_, split.count);
    const std::span<const QStringView> cells(
        split.fields.data(), static_cast<std::size_t>(std::min(split.count, kColumns)));
    if (header_.size() == 0)
        header_.append(cells);
    else
        entries_.append(cells);
}

QStringView IndexTable::cell(int row, int column) const {
    if (row < 0 || row >= rows() || column < 0 || column >= kColumns)
        return {};
    return row == 0 ? header_.cellView(0, column)
                    : entries_.cellView(static_cast<std::size_t>(row - 1), column);
}

void IndexTable::releaseEntriesBefore(int row) {
    if (row > 1)
        entries_.releaseBefore(static_cast<std::size_t>(row - 1));
}

std::int64_t IndexTable::number(int row, int column) const {
    return LeadingNumber64(cell(row, column));
}

void IndexTable::clear() {
    header_.clear();
    entries_.clear();
    widest_ = 0;
}

std::int64_t LeadingNumber64(QStringView text) {
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t number = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        const int digit = text[pos].unicode() - u'0';
        number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
    return negative ? -number : number;
}

} // namespace restore
