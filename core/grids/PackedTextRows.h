#pragma once
// Rows of text cells packed into chunks of text: the store of the lists that may grow to a
// million rows (event lines, output rows, the loaded backup index). A QString per cell would
// cost several times the text itself; here a row costs its characters plus 8 bytes and 4 per
// cell (where the cell ends, kept in the chunk before the row's text). The text grows chunk by
// chunk (a row never spans two), so a growing list never moves what it holds, and the rows read can
// be given back from the front while the rest stays. Rows are appended whole and never change
// afterwards.

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace core {

class PackedTextRows {
public:
    explicit PackedTextRows(int columns) : columns_(columns) {}

    int columns() const { return columns_; }
    std::size_t size() const { return rows_.size(); }

    // Appends a row; missing cells are empty, extra cells are dropped.
    void append(std::initializer_list<QStringView> cells) {
        append(std::span<const QStringView>(cells.begin(), cells.size()));
    }
    void append(std::span<const QStringView> cells);

    // The cells of a row given back by releaseBefore are empty.
    QStringView cellView(std::size_t row, int column) const;
    QString cell(std::size_t row, int column) const { return cellView(row, column).toString(); }

    // Gives back the text of the rows before `row` (whole chunks of it; rows kept may share
    // a chunk with a released one). Row numbers stay as they are.
    void releaseBefore(std::size_t row);

    void clear();

private:
    // Mapped from the system directly: a chunk given back is off the process's memory at
    // once, never left in the heap where the memory of what is built next may not fit.
    struct ChunkUnmap {
        std::size_t bytes;
        void operator()(char16_t* text) const;
    };
    struct Chunk {
        std::unique_ptr<char16_t[], ChunkUnmap> text{nullptr, ChunkUnmap{0}};
        std::size_t capacity = 0;
        std::size_t used = 0;
    };
    struct RowPlace {
        std::uint32_t chunk;
        std::uint32_t offset;
    };
    char16_t* roomFor(std::size_t length);

    int columns_;
    std::vector<Chunk> chunks_;
    std::vector<RowPlace> rows_;
    std::size_t released_ = 0; // rows before this one have no text
};

} // namespace core
