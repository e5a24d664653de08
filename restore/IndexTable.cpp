#include "restore/IndexTable.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace restore {

namespace {

template <typename View, typename Char>
IndexLineFieldsOf<View> splitAt(View line, Char tab) {
    IndexLineFieldsOf<View> split;
    qsizetype start = 0;
    while (true) {
        const qsizetype next = line.indexOf(tab, start);
        if (split.count < kIndexColumns)
            split.fields[static_cast<std::size_t>(split.count)] =
                line.sliced(start, (next < 0 ? line.size() : next) - start);
        ++split.count;
        if (next < 0)
            return split;
        start = next + 1;
    }
}

// `codeAt(i)` gives the character at i of a text `size` long.
template <typename CodeAt>
std::int64_t leadingNumber(qsizetype size, CodeAt codeAt) {
    qsizetype pos = 0;
    bool negative = false;
    if (pos < size && (codeAt(pos) == '-' || codeAt(pos) == '+')) {
        negative = codeAt(pos) == '-';
        ++pos;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t number = 0;
    for (; pos < size && codeAt(pos) >= '0' && codeAt(pos) <= '9'; ++pos) {
        const int digit = static_cast<int>(codeAt(pos)) - '0';
        number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
    return negative ? -number : number;
}

} // namespace

IndexLineFields splitIndexLine(QStringView line) {
    return splitAt(line, u'\t');
}

IndexLineBytes splitIndexLine(QByteArrayView line) {
    return splitAt(line, '\t');
}

void IndexTable::reserveText(std::int64_t bytes) {
    if (bytes > 0)
        entries_.reserve(static_cast<std::size_t>(bytes));
}

void IndexTable::appendLine(QByteArrayView line) {
    widest_ = std::max(widest_, static_cast<int>(line.count('\t')) + 1);
    if (header_.isNull()) {
        header_ = line.isEmpty() ? QByteArray("") : line.toByteArray();
        return;
    }
    entries_.append(line.data(), static_cast<std::size_t>(line.size()));
    lineEnds_.push_back(entries_.size());
}

void IndexTable::appendLine(QStringView line) {
    appendLine(QByteArrayView(line.toUtf8()));
}

IndexLineBytes IndexTable::lineBytes(int row) const {
    if (row < 0 || row >= rows())
        return {};
    if (row == 0)
        return splitIndexLine(QByteArrayView(header_));
    const auto entry = static_cast<std::size_t>(row - 1);
    if (row - 1 < released_)
        return {};
    const std::size_t start = entry == 0 ? 0 : lineEnds_[entry - 1];
    return splitIndexLine(
        QByteArrayView(entries_.data() + start, static_cast<qsizetype>(lineEnds_[entry] - start)));
}

QByteArrayView IndexTable::cellBytes(int row, int column) const {
    if (column < 0 || column >= kColumns)
        return {};
    return lineBytes(row).fields[static_cast<std::size_t>(column)];
}

QString IndexTable::cell(int row, int column) const {
    return indexFieldText(cellBytes(row, column));
}

void IndexTable::releaseEntriesBefore(int row) {
    const int entry = std::min(row - 1, static_cast<int>(lineEnds_.size()));
    if (entry <= released_)
        return;
    released_ = entry;
    entries_.releaseBefore(lineEnds_[static_cast<std::size_t>(entry - 1)]);
}

std::int64_t IndexTable::number(int row, int column) const {
    return leadingNumber64(cellBytes(row, column));
}

void IndexTable::clear() {
    header_ = QByteArray();
    entries_.clear();
    std::vector<std::size_t>().swap(lineEnds_);
    released_ = 0;
    widest_ = 0;
}

QString indexFieldText(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

std::int64_t leadingNumber64(QStringView text) {
    return leadingNumber(text.size(), [text](qsizetype i) { return char32_t{text[i].unicode()}; });
}

std::int64_t leadingNumber64(QByteArrayView text) {
    return leadingNumber(
        text.size(), [text](qsizetype i) { return char32_t{static_cast<unsigned char>(text[i])}; });
}

} // namespace restore
