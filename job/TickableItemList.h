#pragma once
// The item selector's file list as the adding sees it: the items of the folder shown, each
// with a check box that can be ticked or made untickable. Items are counted from 0.

#include <QString>

namespace job {

class TickableItemList {
public:
    virtual ~TickableItemList() = default;

    virtual int itemCount() const = 0;
    virtual QString itemPath(int item) const = 0;
    // The desktop's folder attribute: a folder, or a link to one.
    virtual bool isFolderItem(int item) const = 0;
    virtual bool isTicked(int item) const = 0;
    virtual bool canBeTicked(int item) const = 0;
    virtual void setTicked(int item, bool ticked) = 0;
    virtual void setTickable(int item, bool tickable) = 0;
};

} // namespace job
