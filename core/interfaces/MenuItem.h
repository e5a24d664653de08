#pragma once
// One entry of a drop-down list or of a context menu: a numeric identifier, a caption
// with its access key, and a shortcut shown beside it. A separator has no caption.

#include <QString>

#include <vector>

namespace core {

struct MenuItem {
    int id = 0;
    QString caption;  // "" for a separator
    QString shortcut; // shown beside the caption; the main window binds those of its buttons
    bool isSeparator() const { return caption.isEmpty(); }
};

struct ItemState {
    bool enabled = true;
    bool visible = true;

    bool operator==(const ItemState&) const = default;
};

using MenuItems = std::vector<MenuItem>;

// An item of a menu table: `item` is the table's own enumerator, stored as its number.
template <typename Item>
MenuItem menuEntry(Item item, const char* caption) {
    return {static_cast<int>(item), QString::fromLatin1(caption), QString()};
}

inline MenuItem menuSeparator(int id) {
    return {id, QString(), QString()};
}

} // namespace core
