#pragma once
// What the backup contents tell the models and commands that follow them. Every
// change comes as a before/after pair, so a Qt model can wrap it; a listener
// overrides only what it needs.

namespace job {

class ContentsListener {
public:
    virtual ~ContentsListener() = default;

    virtual void beginInsertRows(int /*first*/, int /*last*/) {}
    virtual void endInsertRows() {}
    virtual void beginRemoveRows(int /*first*/, int /*last*/) {}
    virtual void endRemoveRows() {}
    // The row at `from` goes to position `to` (positions counted after the move).
    virtual void beginMoveRow(int /*from*/, int /*to*/) {}
    virtual void endMoveRow() {}
    // Every row may have changed: cleared, replaced, sorted or shuffled.
    virtual void beginReset() {}
    virtual void endReset() {}
    virtual void rowChanged(int /*row*/) {}
    // The current item row changed (-1: none).
    virtual void currentRowChanged(int /*row*/) {}
};

} // namespace job
