/*
 * Stores each row's cells back to back in text_. starts_ holds each row's start, and ends_ holds
 * each cell's end counted from that start.
 */
#include "core/PackedTextRows.h"

namespace core {

void PackedTextRows::append(std::span<const QStringView> cells) {
    starts_.push_back(text_.size());
    std::uint32_t end = 0;
    auto cell = cells.begin();
    // Exactly columns_ ends go in for every row, e.g. cells "ab" and "c" in three columns give
    // ends 2, 3, 3.
    for (int column = 0; column < columns_; ++column) {
        if (cell != cells.end()) {
            const auto* chars = reinterpret_cast<const char16_t*>(cell->utf16());
            text_.insert(text_.end(), chars, chars + cell->size());
            end += static_cast<std::uint32_t>(cell->size());
            ++cell;
        }
        ends_.push_back(end);
    }
}

QStringView PackedTextRows::cellView(std::size_t row, int column) const {
    const std::size_t first = row * static_cast<std::size_t>(columns_);
    // A cell begins where its left neighbour ends; column 0 begins at the row's start.
    const std::uint32_t begin = column == 0 ? 0 : ends_[first + column - 1];
    const std::uint32_t end = ends_[first + column];
    return QStringView(text_.data() + starts_[row] + begin, end - begin);
}

void PackedTextRows::clear() {
    // Give the memory back: a cleared page may have held a million lines.
    std::vector<char16_t>().swap(text_);
    std::vector<std::uint64_t>().swap(starts_);
    std::vector<std::uint32_t>().swap(ends_);
}

} // namespace core
