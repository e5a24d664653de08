/*
 * Copies short texts one after another into a shared block and returns QStrings that point into
 * it, each of them holding a reference to that block.
 */
#include "core/SharedTextBlocks.h"

#include <cstring>

namespace core {

namespace {

// 64 KiB: little is left unused at a block's end, and a text kept alone keeps little.
constexpr qsizetype kBlockChars = 32 * 1024;

} // namespace

QString SharedTextBlocks::add(QStringView text) {
    const qsizetype length = text.size();
    // Empty texts and texts of 8192 characters or more get a QString of their own.
    if (length == 0 || length + 1 > kBlockChars / 4)
        return text.toString();
    if (block_.d_ptr() == nullptr || block_.freeSpaceAtEnd() < length + 1) {
        auto allocated = QTypedArrayData<char16_t>::allocate(kBlockChars);
        Q_CHECK_PTR(allocated.first);
        block_ = QString::DataPointer(allocated.first, allocated.second, 0);
    }
    char16_t* const start = block_.data() + block_.size;
    std::memcpy(start, text.utf16(), static_cast<std::size_t>(length) * sizeof(char16_t));
    start[length] = u'\0';
    block_.size += length + 1;
    // Each returned text adds a reference, so the block outlives block_ moving on to a new block.
    block_.d_ptr()->ref();
    return QString(QString::DataPointer(block_.d_ptr(), start, length));
}

QString SharedTextBlocks::tail(const QString& text, qsizetype from) {
    QString::DataPointer shared = text.data_ptr();
    // Strings made from raw data, and a `from` at or before 0 or at or past the end, take the
    // plain path.
    if (shared.d_ptr() == nullptr || from <= 0 || from >= text.size())
        return from <= 0 ? text : text.mid(from);
    shared.ptr += from;
    shared.size -= from;
    return QString(std::move(shared));
}

} // namespace core
