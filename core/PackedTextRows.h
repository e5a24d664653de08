#pragma once
// Rows of text cells packed into one buffer: the store of the lists that may grow to a
// million rows (event lines, output rows). A QString per cell would cost several times
// the text itself; here a row costs its characters plus 8 bytes and 4 per cell.
// Rows are appended whole and never change afterwards.

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace core {

class PackedTextRows {
public:
    explicit PackedTextRows(int columns) : columns_(columns) {}

    int columns() const { return columns_; }
    std::size_t size() const { return starts_.size(); }

    // Appends a row; missing cells are empty, extra cells are dropped.
    void append(std::initializer_list<QStringView> cells) {
        append(std::span<const QStringView>(cells.begin(), cells.size()));
    }
    void append(std::span<const QStringView> cells);

    QStringView cellView(std::size_t row, int column) const;
    QString cell(std::size_t row, int column) const { return cellView(row, column).toString(); }

    void clear();

private:
    int columns_;
    std::vector<char16_t> text_;
    std::vector<std::uint64_t> starts_; // per row: where its text begins in text_
    std::vector<std::uint32_t> ends_;   // per cell: where it ends, from its row's start
};

} // namespace core
