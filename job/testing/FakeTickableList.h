#pragma once
// The item selector's file list for tests: items given by path, with their folder flag and
// box states as the test sets them.

#include "job/TickableItemList.h"

#include <QStringList>

#include <vector>

namespace job {

struct FakeTickableItem {
    QString path;
    bool folder = false;
    bool ticked = true;
    bool tickable = true;
};

class FakeTickableList final : public TickableItemList {
public:
    FakeTickableList() = default;
    explicit FakeTickableList(std::vector<FakeTickableItem> items) : items(std::move(items)) {}

    int itemCount() const override { return static_cast<int>(items.size()); }
    QString itemPath(int item) const override { return at(item).path; }
    bool isFolderItem(int item) const override { return at(item).folder; }
    bool isTicked(int item) const override { return at(item).ticked; }
    bool canBeTicked(int item) const override { return at(item).tickable; }
    void setTicked(int item, bool ticked) override { at(item).ticked = ticked; }
    void setTickable(int item, bool tickable) override { at(item).tickable = tickable; }

    // The paths of the items still ticked.
    QStringList tickedPaths() const {
        QStringList paths;
        for (const FakeTickableItem& item : items) {
            if (item.ticked)
                paths << item.path;
        }
        return paths;
    }

    std::vector<FakeTickableItem> items;

private:
    const FakeTickableItem& at(int item) const { return items.at(static_cast<std::size_t>(item)); }
    FakeTickableItem& at(int item) { return items.at(static_cast<std::size_t>(item)); }
};

} // namespace job
