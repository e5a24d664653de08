/*
 * Packs short texts into shared blocks. roomFor keeps one current block and starts a new one when
 * the next text and its NUL do not fit. take ends the text with a NUL and hands it out with its
 * own block reference. Long and empty texts get QStrings of their own.
 */
#include "core/grids/SharedTextBlocks.h"

#include "core/files/MappedBytes.h"

#include <QStringDecoder>

#include <cstring>

namespace core {

namespace {

// Texts longer than a quarter of the default block get memory of their own.
constexpr qsizetype kLongestSharedChars = SharedTextBlocks::kDefaultBlockChars / 4;

} // namespace

char16_t* SharedTextBlocks::roomFor(qsizetype length) {
    // A block left behind by a new one lives on through the references of the texts taken from it.
    if (block_.d_ptr() == nullptr || block_.freeSpaceAtEnd() < length + 1) {
        auto allocated = QTypedArrayData<char16_t>::allocate(blockChars_);
        Q_CHECK_PTR(allocated.first);
        if (blockChars_ > kDefaultBlockChars)
            preferLargePages(allocated.second, static_cast<std::size_t>(blockChars_) * 2);
        block_ = QString::DataPointer(allocated.first, allocated.second, 0);
    }
    return block_.data() + block_.size;
}

QString SharedTextBlocks::take(char16_t* start, qsizetype length) {
    start[length] = u'\0';
    block_.size += length + 1;
    // The DataPointer built below takes no reference itself, so the returned QString's reference
    // is taken here.
    block_.d_ptr()->ref();
    return QString(QString::DataPointer(block_.d_ptr(), start, length));
}

QString SharedTextBlocks::add(QStringView text) {
    const qsizetype length = text.size();
    // With the 32768-character default, the limit is 8192 counting the NUL. A text of 8191
    // characters is shared; one of 8192 is not.
    if (length == 0 || length + 1 > kLongestSharedChars)
        return text.toString();
    char16_t* const start = roomFor(length);
    std::memcpy(start, text.utf16(), static_cast<std::size_t>(length) * sizeof(char16_t));
    return take(start, length);
}

QString SharedTextBlocks::addUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // UTF-8 never takes fewer bytes than UTF-16 takes characters.
    const qsizetype most = bytes.size();
    if (most == 0 || most + 1 > kLongestSharedChars)
        return decoder.decode(bytes);
    char16_t* const start = roomFor(most);
    const QChar* const end = decoder.appendToBuffer(reinterpret_cast<QChar*>(start), bytes);
    // Room is reserved for bytes.size() characters, but only the decoded length is taken. The rest
    // stays free for the next text.
    return take(start, end - reinterpret_cast<const QChar*>(start));
}

QString SharedTextBlocks::tail(const QString& text, qsizetype from) {
    QString::DataPointer shared = text.data_ptr();
    // Falls back when there is no shared block or `from` is out of range. A `from` of 0 or less
    // returns the text itself; a `from` at or past the end returns mid.
    if (shared.d_ptr() == nullptr || from <= 0 || from >= text.size())
        return from <= 0 ? text : text.mid(from);
    shared.ptr += from;
    shared.size -= from;
    return QString(std::move(shared));
}

} // namespace core
