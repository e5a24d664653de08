/*
 * Splits index lines at tabs and keeps a loaded index as a header line plus entry text. In plain
 * mode the entries are packed bytes with end offsets, from which rows are split again on demand.
 * After makeTreeRowsAsRead, each entry goes straight to a TreeRowMaker and no text is kept;
 * takeTreeRows hands the result over once. Fields are read back as UTF-8 text or as leading signed
 * decimals that saturate instead of overflowing.
 */
#include "restore/IndexTable.h"

#include "restore/IndexTextParser.h"
#include "restore/RestoreTreeBuilder.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace restore {

namespace {

// One pass over the line's code units: fields are short, a search call per field would cost
// more than the field.
template <typename View, typename Char>
IndexLineFieldsOf<View> splitAt(const Char* line, const Char* end) {
    // Fields past kIndexColumns are counted but not stored: "a\tb" gives count 2, and an empty
    // line gives count 1 with one empty field.
    IndexLineFieldsOf<View> split;
    const Char* start = line;
    // Reaching the end is handled like a tab, closing the last field.
    for (const Char* at = line;; ++at) {
        if (at != end && *at != Char('\t'))
            continue;
        if (split.count < kIndexColumns)
            split.fields[static_cast<std::size_t>(split.count)] = View(start, at - start);
        ++split.count;
        if (at == end)
            return split;
        start = at + 1;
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
        // Once the next step would pass kMax the value sticks at kMax; twenty nines give kMax, and
        // a leading "-" gives -kMax.
        number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
    // No digits at all, as in "-" or "x1", gives 0.
    return negative ? -number : number;
}

} // namespace

IndexLineFields splitIndexLine(QStringView line) {
    return splitAt<QStringView>(line.utf16(), line.utf16() + line.size());
}

// The bytes as read: the loaded index is split line by line as it comes, so this is done a
// million times; sixteen bytes are looked at at once where the processor can.
IndexLineBytes splitIndexLine(QByteArrayView line) {
    IndexLineBytes split;
    const char* const data = line.data();
    const qsizetype size = line.size();
    qsizetype start = 0;
    // Stores the field from start up to the tab, then moves start just past it.
    const auto cutAt = [&split, &start, data](qsizetype tab) {
        if (split.count < kIndexColumns)
            split.fields[static_cast<std::size_t>(split.count)] =
                QByteArrayView(data + start, tab - start);
        ++split.count;
        start = tab + 1;
    };
    qsizetype at = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    // Each block is compared with tab in one step; movemask gives one bit per byte, countr_zero
    // picks the lowest, tabs &= tabs - 1 clears it, so tabs are cut in order. The scalar loop
    // handles the final bytes, fewer than 16.
    for (; size - at >= 16; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        for (auto tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab)));
             tabs != 0; tabs &= tabs - 1)
            cutAt(at + std::countr_zero(tabs));
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == '\t')
            cutAt(at);
    }
    // Cuts the field after the last tab, so a line without tabs is one field.
    cutAt(size);
    return split;
}

IndexTable::IndexTable() = default;
IndexTable::~IndexTable() = default;
IndexTable::IndexTable(IndexTable&& other) noexcept = default;
IndexTable& IndexTable::operator=(IndexTable&& other) noexcept = default;

int IndexTable::rows() const {
    // The header adds one row once any line has arrived.
    const int entries = treeRows_ ? treeRows_->entries() : static_cast<int>(lineEnds_.size());
    return entries + (header_.isNull() ? 0 : 1);
}

void IndexTable::makeTreeRowsAsRead(const QString& installerName) {
    // clear keeps makesTreeRows_ and installerName_, so the mode survives later clears.
    clear();
    makesTreeRows_ = true;
    installerName_ = installerName;
}

BuiltTree IndexTable::takeTreeRows() {
    // The maker is reset, so a second call returns an empty BuiltTree.
    BuiltTree built = treeRows_ ? treeRows_->finish() : BuiltTree{};
    treeRows_.reset();
    return built;
}

void IndexTable::reserveText(std::int64_t bytes) {
    if (bytes <= 0)
        return;
    // In tree mode no text is stored; the size only feeds makeTreeRow's row estimate.
    if (makesTreeRows_)
        reservedText_ = bytes;
    else
        entries_.reserve(static_cast<std::size_t>(bytes));
}

void IndexTable::makeTreeRow(const IndexLineBytes& fields) {
    if (!treeRows_) {
        // An entry line of a backup's index takes some 100 bytes; fewer than 32 only when
        // its names are a character or two.
        constexpr std::int64_t kShortEntryLine = 32;
        // For example, 3,200,000 reserved bytes give 100,001 expected rows, capped at
        // kMaxIndexLines; no reservation gives 1.
        const std::int64_t expected = std::min<std::int64_t>(reservedText_ / kShortEntryLine + 1,
                                                             std::int64_t{kMaxIndexLines});
        treeRows_ =
            std::make_unique<TreeRowMaker>(installerName_, static_cast<std::size_t>(expected));
    }
    treeRows_->addEntry(fields);
}

void IndexTable::appendLine(QByteArrayView line) {
    appendLine(line, splitIndexLine(line));
}

void IndexTable::appendLine(QByteArrayView line, const IndexLineBytes& fields) {
    widest_ = std::max(widest_, fields.count);
    // An empty first line is kept as a non-null empty array, so the next line still counts as an
    // entry.
    if (header_.isNull()) {
        header_ = line.isEmpty() ? QByteArray("") : line.toByteArray();
        return;
    }
    if (makesTreeRows_) {
        makeTreeRow(fields);
        return;
    }
    // Entries are packed without separators; lineEnds_[i] is the end offset of entry i.
    entries_.append(line.data(), static_cast<std::size_t>(line.size()));
    lineEnds_.push_back(entries_.size());
}

void IndexTable::appendLine(QStringView line) {
    // Converted to UTF-8 so the stored form matches lines read as bytes.
    appendLine(QByteArrayView(line.toUtf8()));
}

IndexLineBytes IndexTable::lineBytes(int row) const {
    if (row < 0 || row >= rows())
        return {};
    if (row == 0)
        return splitIndexLine(QByteArrayView(header_));
    if (makesTreeRows_)
        return {};
    const auto entry = static_cast<std::size_t>(row - 1);
    // Entries given up by releaseEntriesBefore read as empty fields.
    if (row - 1 < released_)
        return {};
    // With lineEnds_ {10, 25}, row 2 is entry 1, bytes 10 up to 25.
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
    // Row 5 means entries 0 to 3 come before it, so bytes up to lineEnds_[3] are released; the
    // mark only moves forward.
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
    // Swapping frees the capacity, which clear would keep.
    std::vector<std::size_t>().swap(lineEnds_);
    released_ = 0;
    widest_ = 0;
    reservedText_ = 0;
    treeRows_.reset();
}

namespace {

QStringDecoder indexFieldDecoder() {
    // Stateless keeps fields independent of each other; ConvertInitialBom keeps a leading BOM as a
    // character instead of dropping it.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
}

} // namespace

QString indexFieldText(QByteArrayView bytes) {
    return indexFieldDecoder().decode(bytes);
}

void readIndexFieldText(QByteArrayView bytes, QString& text) {
    // UTF-8 never takes fewer bytes than UTF-16 takes characters.
    text.resize(bytes.size());
    const QChar* const end = indexFieldDecoder().appendToBuffer(text.data(), bytes);
    // Shrinks to the decoded length: "Grüße" is 7 bytes and becomes 5 characters.
    text.resize(end - text.constData());
}

std::int64_t leadingNumber64(QStringView text) {
    return leadingNumber(text.size(), [text](qsizetype i) { return char32_t{text[i].unicode()}; });
}

std::int64_t leadingNumber64(QByteArrayView text) {
    // The load reads several numbers of each of a million lines: up to 18 digits, which
    // cannot overflow, are read without the saturating steps.
    constexpr qsizetype kSafeDigits = 18;
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+'))
        ++at;
    // Measured in characters after the sign, not digits; longer text takes the saturating path
    // over the whole text.
    if (end - at > kSafeDigits)
        return leadingNumber(text.size(), [text](qsizetype i) {
            return char32_t{static_cast<unsigned char>(text[i])};
        });
    std::int64_t number = 0;
    for (; at != end; ++at) {
        // Bytes below '0' wrap to large unsigned values, so one comparison rejects every
        // non-digit.
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
        if (digit > 9)
            break;
        // At most 18 digits stay below 10^18, well under the int64 maximum, so this cannot
        // overflow.
        number = number * 10 + digit;
    }
    return negative ? -number : number;
}

} // namespace restore
