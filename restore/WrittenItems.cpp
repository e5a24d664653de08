/*
 * Maps 64-bit keys to a packed row and depth in an open-addressing table with linear probing.
 * keys_ and owners_ are parallel arrays of a power-of-two size, and slotOf finds a key's slot or
 * the free slot where it would go. keep grows the table before it would pass three quarters full,
 * which keeps probes short and leaves a free slot to end each search.
 */
#include "restore/WrittenItems.h"

#include <utility>

namespace restore {

namespace {

constexpr std::size_t kFirstSlots = 1024;

// 0 marks a free slot.
std::uint64_t usable(std::uint64_t key) {
    // Keys 0 and 1 are therefore stored as one key.
    return key == 0 ? 1 : key;
}

} // namespace

std::uint64_t mixedKey(std::uint64_t value) {
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

std::uint64_t WrittenItems::numberKey(dev_t device, ino_t inode) {
    return mixedKey(mixedKey(static_cast<std::uint64_t>(device) ^ 0x6E756D626572u) ^
                    static_cast<std::uint64_t>(inode));
}

std::size_t WrittenItems::slotOf(std::uint64_t key) const {
    key = usable(key);
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = static_cast<std::size_t>(key) & mask;
    while (keys_[slot] != 0 && keys_[slot] != key)
        slot = (slot + 1) & mask;
    return slot;
}

std::optional<WrittenItems::Owner> WrittenItems::ownerOf(std::uint64_t key) const {
    // An empty table may have no slots at all, and slotOf masks with the size minus one, so it
    // must not be reached then.
    if (used_ == 0)
        return std::nullopt;
    const std::size_t slot = slotOf(key);
    if (keys_[slot] == 0)
        return std::nullopt;
    const std::uint32_t owner = owners_[slot];
    // Example: row 5, depth 2 is stored as 5*256+2 = 1282, which decodes back to 5 and 2.
    return Owner{static_cast<int>(owner >> 8), static_cast<int>(owner & 0xFF)};
}

void WrittenItems::keep(std::uint64_t key, Owner owner) {
    if (owner.row < 0 || owner.row >= kRowLimit || owner.depth < 0 || owner.depth > kDepthLimit)
        return;
    // With 1024 slots, the table grows when keep is called with 768 keys held: 769*4 = 3076 >
    // 3072.
    if ((used_ + 1) * 4 > keys_.size() * 3)
        grow();
    const std::size_t slot = slotOf(key);
    if (keys_[slot] == 0) {
        keys_[slot] = usable(key);
        ++used_;
    }
    owners_[slot] =
        (static_cast<std::uint32_t>(owner.row) << 8) | static_cast<std::uint32_t>(owner.depth);
}

void WrittenItems::grow() {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<std::uint32_t> owners = std::move(owners_);
    // Starts at 1024 slots and doubles, so the size stays a power of two for the mask.
    const std::size_t slotCount = keys.empty() ? kFirstSlots : keys.size() * 2;
    keys_.assign(slotCount, 0);
    owners_.assign(slotCount, 0);
    // Stored keys are already nonzero, so each is rehashed as it stands into the larger table.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == 0)
            continue;
        const std::size_t slot = slotOf(keys[i]);
        keys_[slot] = keys[i];
        owners_[slot] = owners[i];
    }
}

std::size_t WrittenItems::bytes() const {
    return keys_.capacity() * sizeof(std::uint64_t) + owners_.capacity() * sizeof(std::uint32_t);
}

void WrittenItems::clear() {
    // Assigning empty vectors frees their memory, which bytes() counts by capacity.
    keys_ = {};
    owners_ = {};
    used_ = 0;
}

} // namespace restore
