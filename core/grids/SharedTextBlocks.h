#pragma once
// Many short texts kept for long (the names of a million tree rows) without a memory block
// each: the texts are copied one after the other into large blocks, and each is handed out
// as a QString that shares its block, as a copy of a QString shares its text. A block lives
// as long as any of its texts; changing one copies it out, as for any shared QString. Each
// text is followed by a NUL in its block, as in a QString of its own.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace core {

class SharedTextBlocks {
public:
    // Blocks of 64 KiB: little is left unused at a block's end, and a text kept alone keeps
    // little. Texts that live and go together (the names of a tree) may take larger blocks,
    // which are filled with fewer page faults.
    static constexpr qsizetype kDefaultBlockChars = 32 * 1024;
    explicit SharedTextBlocks(qsizetype blockChars = kDefaultBlockChars)
        : blockChars_(blockChars) {}

    // A QString of `text` in the current block.
    QString add(QStringView text);
    // The same of UTF-8 bytes, decoded as they stand: a byte order mark among them is a
    // character of the text.
    QString addUtf8(QByteArrayView bytes);

    // The end of `text` from `from` on: a QString that shares the text's memory when it has
    // one of its own (an added text, any QString not made from raw data).
    static QString tail(const QString& text, qsizetype from);

private:
    // Room for `length` characters and a NUL at the end of the current block.
    char16_t* roomFor(qsizetype length);
    // Hands out the `length` characters written at `start`.
    QString take(char16_t* start, qsizetype length);

    qsizetype blockChars_;
    QString::DataPointer block_; // its size: the characters taken so far
};

} // namespace core
