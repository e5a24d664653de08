/*
 * Stores rows of text cells in anonymously mapped chunks. roomFor finds or maps a chunk and
 * records where each row starts; append writes a row's cell ends and then its text there; cellView
 * reads one cell back from those ends. releaseBefore unmaps whole chunks ahead of the first kept
 * row.
 */
#include "core/grids/PackedTextRows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace core {

namespace {

// Chunks grow from a page for the short lists to 1 MiB for the long ones.
constexpr std::size_t kFirstChunkChars = 2048;
// Counted in char16_t, so 512 Ki characters is 1 MiB. A chunk's capacity doubles from 2048
// characters (4 KiB) until it reaches this.
constexpr std::size_t kLargestChunkChars = std::size_t{512} * 1024;
// Two char16_t slots per cell end. Each end is a 32-bit count copied with memcpy, because the
// slots need not be 4-byte aligned.
constexpr std::size_t kCharsPerEnd = sizeof(std::uint32_t) / sizeof(char16_t);

} // namespace

void PackedTextRows::ChunkUnmap::operator()(char16_t* text) const {
    ::munmap(text, bytes);
}

char16_t* PackedTextRows::roomFor(std::size_t length) {
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < length) {
        const std::size_t grown = chunks_.empty()
                                      ? kFirstChunkChars
                                      : std::min(chunks_.back().capacity * 2, kLargestChunkChars);
        Chunk chunk;
        // A row longer than the grown size gets a chunk exactly its size, so a row never spans two
        // chunks.
        chunk.capacity = std::max(grown, length);
        const std::size_t bytes = chunk.capacity * sizeof(char16_t);
        void* mapped =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        chunk.text = {static_cast<char16_t*>(mapped), ChunkUnmap{bytes}};
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_.back();
    char16_t* room = chunk.text.get() + chunk.used;
    // Every call records one row place, so append calls this exactly once per row.
    rows_.push_back(
        {static_cast<std::uint32_t>(chunks_.size() - 1), static_cast<std::uint32_t>(chunk.used)});
    chunk.used += length;
    return room;
}

// A row in its chunk: the end of each cell (two characters each), then the cells' text.
void PackedTextRows::append(std::span<const QStringView> cells) {
    const std::size_t count = std::min(cells.size(), static_cast<std::size_t>(columns_));
    const std::size_t endsLength = static_cast<std::size_t>(columns_) * kCharsPerEnd;
    std::size_t length = endsLength;
    for (std::size_t i = 0; i < count; ++i)
        length += static_cast<std::size_t>(cells[i].size());
    char16_t* const ends = roomFor(length);
    char16_t* const text = ends + endsLength;
    // Ends are cumulative within the row. With 3 columns and cells "ab", "" and "cde", the stored
    // ends are 2, 2 and 5, and the row takes 3 × 2 + 5 = 11 characters. Columns beyond the given
    // cells repeat the last end, so they read as empty.
    std::uint32_t end = 0;
    for (std::size_t column = 0; column < static_cast<std::size_t>(columns_); ++column) {
        if (column < count) {
            const QStringView cell = cells[column];
            if (!cell.isEmpty())
                std::memcpy(text + end, cell.utf16(), static_cast<std::size_t>(cell.size()) * 2);
            end += static_cast<std::uint32_t>(cell.size());
        }
        std::memcpy(ends + column * kCharsPerEnd, &end, sizeof end);
    }
}

QStringView PackedTextRows::cellView(std::size_t row, int column) const {
    if (row < released_)
        return {};
    const RowPlace place = rows_[row];
    const char16_t* const ends = chunks_[place.chunk].text.get() + place.offset;
    const auto endOf = [ends](int cell) {
        std::uint32_t end = 0;
        std::memcpy(&end, ends + static_cast<std::size_t>(cell) * kCharsPerEnd, sizeof end);
        return end;
    };
    // A cell runs from the previous cell's end (0 for column 0) up to its own end. The row must be
    // below size() and the column within columns().
    const std::uint32_t begin = column == 0 ? 0 : endOf(column - 1);
    const char16_t* const text = ends + static_cast<std::size_t>(columns_) * kCharsPerEnd;
    return QStringView(text + begin, endOf(column) - begin);
}

void PackedTextRows::releaseBefore(std::size_t row) {
    row = std::min(row, rows_.size());
    if (row <= released_)
        return;
    released_ = row;
    // Every chunk before the one that holds the first kept row.
    const std::size_t keptChunk = row < rows_.size() ? rows_[row].chunk : chunks_.size();
    for (std::size_t c = 0; c < keptChunk; ++c)
        chunks_[c].text.reset();
}

void PackedTextRows::clear() {
    // Give the memory back: a cleared page may have held a million lines.
    std::vector<Chunk>().swap(chunks_);
    std::vector<RowPlace>().swap(rows_);
    released_ = 0;
}

} // namespace core
