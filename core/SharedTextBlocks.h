#pragma once
// Many short texts kept for long (the names of a million tree rows) without a memory block
// each: the texts are copied one after the other into large blocks, and each is handed out
// as a QString that shares its block, as a copy of a QString shares its text. A block lives
// as long as any of its texts; changing one copies it out, as for any shared QString. Each
// text is followed by a NUL in its block, as in a QString of its own.

#include <QString>
#include <QStringView>

namespace core {

class SharedTextBlocks {
public:
    // A QString of `text` in the current block.
    QString add(QStringView text);

    // The end of `text` from `from` on: a QString that shares the text's memory when it has
    // one of its own (an added text, any QString not made from raw data).
    static QString tail(const QString& text, qsizetype from);

private:
    QString::DataPointer block_; // its size: the characters taken so far
};

} // namespace core
