#include "job/plan/NameCollisions.h"

#include "base/LargePages.h"
#include "base/Utf.h"
#include "discfs/DiscNames.h"
#include "job/plan/DiscPath.h"
#include "job/plan/PlanConstants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace job {

namespace {

// Folder numbers by path, the number of the folder a row's name lies in. The keys view the
// rows' shared folder strings, which the table holds on to: a rename gives a row a new folder
// string and could free the old one. Rows listed one after another mostly share their
// folder's string, which answers without a look-up.
class FolderIds {
public:
    // The folder last asked for by one walk over the rows.
    struct Recent {
        SharedText folder;
        std::uint32_t id = 0;
    };

    // `rows`: the rows to be asked about, from which the table guesses its size.
    explicit FolderIds(std::size_t rows) {
        ids_.reserve(rows / kRowsPerFolder);
        ids_.emplace(std::string_view(), 0);
    }

    std::uint32_t of(const DiscName& name, Recent& recent) {
        const SharedText& shared = name.sharedParent();
        if (shared.isSet() && shared.sameAs(recent.folder))
            return recent.id;
        // A name with a folder holds it in a shared string (see DiscName): the key can view
        // that string, once the table holds on to it.
        const std::string_view folder = name.parent();
        const auto [place, added] =
            ids_.try_emplace(folder, static_cast<std::uint32_t>(ids_.size()));
        if (added)
            held_.push_back(shared);
        const std::uint32_t id = place->second;
        recent = {shared, id};
        return id;
    }

private:
    // Rows per folder the table is first sized for: fewer folders than that only cost a
    // little room, more cost a few rehashes.
    static constexpr std::size_t kRowsPerFolder = 16;

    std::unordered_map<std::string_view, std::uint32_t> ids_;
    std::vector<SharedText> held_;
};

void keepOrigin(PlanRow& row) {
    if (row.originName.empty())
        row.originName = row.name;
}

// The names taken in each disc folder: an open-addressing table of (folder, name key) places,
// the key being discfs::looseNameKey, under which the readers of a disc take two names for one.
// It holds row numbers only, so it allocates nothing per row; a hash match is confirmed against
// the key of the row's own name.
class TakenNames {
public:
    // `pacer` lets window events through while a large table is filled.
    TakenNames(const std::vector<PlanRow>& rows, std::size_t expected, EventPassPacer& pacer)
        : rows_(rows), pacer_(pacer) {
        // Half again as many places as names expected; the table grows past three quarters
        // full.
        freshSlots(std::max<std::size_t>(16, expected + expected / 2));
    }

    // The hash of the place of a name (`leaf`) in `folder`, which take() asks for.
    std::uint32_t placeHash(std::uint32_t folder, std::string_view leaf) {
        discfs::looseNameKey(leaf, hashed_);
        return hashOf(folder, hashed_);
    }

    // Takes the place of a name (`leaf`) in `folder`; false, taking nothing, when a name of the
    // same key has it already. `row` is a row number, or kReserved + k for the k-th reserved
    // name. `parent` is the folder's path, the one `folder` numbers; `hash` is
    // placeHash(folder, leaf).
    bool take(std::string_view parent, std::string_view leaf, std::uint32_t row,
              std::uint32_t hash) {
        // The key is only needed to confirm a hash match.
        bool keyed = false;
        const auto leafKey = [&]() -> const std::string& {
            if (!keyed) {
                discfs::looseNameKey(leaf, key_);
                keyed = true;
            }
            return key_;
        };
        Slot* place = find(parent, leafKey, hash);
        if (place == nullptr)
            return false;
        *place = {hash, row};
        added();
        return true;
    }
    bool take(std::uint32_t folder, std::string_view parent, std::string_view leaf,
              std::uint32_t row) {
        return take(parent, leaf, row, placeHash(folder, leaf));
    }

    // Starts loading the place of a name that is to be taken soon: the table is far larger
    // than the caches, and each take would otherwise wait for its place.
    void prefetch(std::uint32_t hash) { __builtin_prefetch(&slots_[firstPlace(hash)]); }

    void reserve(std::string_view name) { reserved_.push_back(name); }
    static constexpr std::uint32_t kReserved = 0xF0000000;

private:
    // A place holds no folder number: a hash match is confirmed against the folder part of
    // the row's own name, which keeps the table at 8 bytes a place.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t row = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    // A hash of a short name, eight bytes at a time, inline: it is worked out for every row.
    static std::uint32_t hashOf(std::uint32_t folder, std::string_view key) {
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
        std::uint64_t h = (std::uint64_t{folder} + 1) * kMultiplier ^ key.size();
        const auto mix = [&h](std::uint64_t word) {
            h = (h ^ word) * kMultiplier;
            h ^= h >> 29;
        };
        std::size_t at = 0;
        for (; at + 8 <= key.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, key.data() + at, 8);
            mix(word);
        }
        if (at < key.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, key.data() + at, key.size() - at);
            mix(word);
        }
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    // Where the search for a place starts: the hash scaled to the table, a multiplication
    // where a remainder would take a division.
    std::size_t firstPlace(std::uint32_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
    }

    // The slot that holds the place, or the empty slot where it would go; null when it is
    // held by the name of another row. `key()` gives the name key of the place.
    template <typename Key>
    Slot* find(std::string_view parent, const Key& key, std::uint32_t hash) {
        for (std::size_t i = firstPlace(hash);; i = next(i)) {
            Slot& slot = slots_[i];
            if (slot.row == kEmpty)
                return &slot;
            if (slot.hash == hash && parentOf(slot.row) == parent && keyOf(slot.row) == key())
                return nullptr;
        }
    }

    // The places, on whole large pages once the table takes a few MiB: a million rows take
    // a table of over 10 MiB, written for the first time and at random, where the small pages
    // at the ends of an unaligned block would each cost a fault of their own.
    class Slots {
    public:
        Slots() = default;
        Slots(std::size_t count, EventPassPacer& pacer) : size_(count) {
            std::size_t bytes = count * sizeof(Slot);
            std::size_t alignment = alignof(Slot);
            if (bytes >= base::kLargePageBytes) {
                bytes = base::roundUpToLargePages(bytes);
                alignment = base::kLargePageBytes;
            }
            data_.reset(static_cast<Slot*>(std::aligned_alloc(alignment, bytes)));
            if (!data_)
                throw std::bad_alloc();
            if (alignment == base::kLargePageBytes)
                base::preferLargePages(data_.get(), bytes);
            // A part at a time: the first writes of a large table take long.
            constexpr std::size_t kPart = EventPassPacer::kRowsPerPass;
            for (std::size_t at = 0; at < count; at += kPart) {
                const std::size_t part = std::min(kPart, count - at);
                std::uninitialized_fill_n(data_.get() + at, part, Slot{});
                pacer.countRows(part);
            }
        }
        Slot& operator[](std::size_t i) { return data_[i]; }
        std::size_t size() const { return size_; }
        Slot* begin() { return data_.get(); }
        Slot* end() { return data_.get() + size_; }

    private:
        struct Free {
            void operator()(Slot* slots) const { std::free(slots); }
        };
        std::unique_ptr<Slot[], Free> data_;
        std::size_t size_ = 0;
    };

    // An empty table of `count` places.
    void freshSlots(std::size_t count) { slots_ = Slots(count, pacer_); }

    // The folder path of the name in a place; reserved names are in the root.
    std::string_view parentOf(std::uint32_t place) const {
        if (place >= kReserved)
            return {};
        return rows_[place].name.parent();
    }

    std::size_t next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

    void added() {
        if (++used_ * 4 > slots_.size() * 3)
            grow();
    }

    const std::string& keyOf(std::uint32_t place) {
        const std::string_view name =
            place >= kReserved ? reserved_[place - kReserved] : rows_[place].name.leaf();
        discfs::looseNameKey(name, scratch_);
        return scratch_;
    }

    void grow() {
        Slots old = std::move(slots_);
        freshSlots(old.size() * 2);
        for (const Slot& slot : old) {
            pacer_.countRows();
            if (slot.row == kEmpty)
                continue;
            std::size_t i = firstPlace(slot.hash);
            while (slots_[i].row != kEmpty)
                i = next(i);
            slots_[i] = slot;
        }
    }

    const std::vector<PlanRow>& rows_;
    EventPassPacer& pacer_;
    Slots slots_;
    std::vector<std::string_view> reserved_;
    std::string key_;
    std::string scratch_;
    std::string hashed_;
    std::size_t used_ = 0;
};

// The folder number and place hash of each row, worked out a few rows ahead, when the row's
// place is prefetched, and kept until the row is taken: a rename in between changes the names
// of the rows that follow, and drops what was worked out for them.
class PlacesAhead {
public:
    struct Place {
        std::uint32_t folder = 0;
        std::uint32_t hash = 0;
    };

    PlacesAhead(const std::vector<PlanRow>& rows, FolderIds& folders, TakenNames& taken)
        : rows_(rows), folders_(folders), taken_(taken) {
        for (std::size_t i = 0; i < std::min(kDistance, rows.size()); ++i)
            prepare(i);
    }

    // The place of row i, the rows being taken in order; prefetches the place of the row
    // kDistance further on.
    Place of(std::size_t i) {
        if (i + kDistance < rows_.size())
            prepare(i + kDistance);
        Ahead& prepared = at(i);
        if (!prepared.known) {
            const DiscName& name = rows_[i].name;
            const std::uint32_t folder = folders_.of(name, recent_);
            prepared = {folder, taken_.placeHash(folder, name.leaf()), true};
        }
        prepared.known = false;
        return {prepared.folder, prepared.hash};
    }

    // After a rename: the rows worked out ahead may lie inside the renamed row.
    void forget() {
        for (Ahead& later : ahead_)
            later.known = false;
    }

private:
    static constexpr std::size_t kDistance = 8;

    struct Ahead {
        std::uint32_t folder = 0;
        std::uint32_t hash = 0;
        bool known = false;
    };

    Ahead& at(std::size_t i) { return ahead_[i % ahead_.size()]; }

    void prepare(std::size_t i) {
        const DiscName& name = rows_[i].name;
        const std::uint32_t folder = folders_.of(name, recentAhead_);
        const std::uint32_t hash = taken_.placeHash(folder, name.leaf());
        taken_.prefetch(hash);
        at(i) = {folder, hash, true};
    }

    const std::vector<PlanRow>& rows_;
    FolderIds& folders_;
    TakenNames& taken_;
    std::array<Ahead, 2 * kDistance> ahead_{};
    FolderIds::Recent recentAhead_; // the folders asked for by prepare()
    FolderIds::Recent recent_;      // the folders of rows not worked out ahead
};

// The rows after the folder row `folder` that lie inside it, under its former name `oldName`,
// take its new name.
void followRenamedFolder(std::vector<PlanRow>& rows, std::size_t folder,
                         const std::string& oldName) {
    const std::string newName = rows[folder].name;
    ParentRewrite rewrite(oldName.size(), newName);
    for (std::size_t j = folder + 1; j < rows.size() && rows[j].name.startsWith(oldName); ++j) {
        keepOrigin(rows[j]);
        if (oldName.size() <= rows[j].name.parent().size())
            rewrite.apply(rows[j].name, 0);
        else
            rows[j].name = newName + rows[j].name.str().substr(oldName.size());
    }
}

// Row i, whose name is taken in its folder (number `folder`), takes the first free "~n" form
// of it, keeping its former name as its origin.
void renameTakenRow(std::vector<PlanRow>& rows, std::size_t i, std::uint32_t folder,
                    TakenNames& taken) {
    PlanRow& row = rows[i];
    const bool isFile = row.type != PlanRowType::Folder;
    const std::string oldName = row.name;
    const std::string oldLeaf(row.name.leaf());
    const std::string parentPath(row.name.parent());
    for (int n = 2;; ++n) {
        const std::string candidate = NameCollisions::suffixed(oldLeaf, n, isFile);
        std::string name = parentPath + candidate;
        if (row.type == PlanRowType::Folder)
            name += discpath::kSeparator;
        keepOrigin(row);
        // The row is named before it takes its place: the table reads names back.
        row.name = std::move(name);
        if (taken.take(folder, parentPath, candidate, static_cast<std::uint32_t>(i)))
            break;
        row.name = oldName;
    }
    if (row.type == PlanRowType::Folder)
        followRenamedFolder(rows, i, oldName);
}

} // namespace

std::string NameCollisions::suffixed(std::string_view leaf, int n, bool isFile) {
    std::string suffix(1, '~');
    suffix += std::to_string(n);
    std::size_t dot = isFile ? leaf.rfind('.') : std::string_view::npos;
    if (dot == 0)
        dot = std::string_view::npos;
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : leaf.substr(dot);
    std::string_view stem = dot == std::string_view::npos ? leaf : leaf.substr(0, dot);
    const std::size_t room =
        kNameLengthLimit - std::min(kNameLengthLimit - 1, suffix.size() + extension.size());
    stem = base::cutUtf8(stem, room);
    std::string out(stem);
    out += suffix;
    out += extension;
    return out;
}

void NameCollisions::resolve(std::vector<PlanRow>& rows,
                             const std::vector<std::string>& reservedRootNames,
                             PlanProgress& progress) {
    FolderIds folders(rows.size());
    EventPassPacer pacer(progress);
    TakenNames taken(rows, rows.size() + reservedRootNames.size(), pacer);
    for (std::uint32_t k = 0; k < reservedRootNames.size(); ++k) {
        taken.reserve(reservedRootNames[k]);
        taken.take(0, {}, reservedRootNames[k], TakenNames::kReserved + k);
    }
    PlacesAhead places(rows, folders, taken);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        pacer.countRows();
        const PlacesAhead::Place place = places.of(i);
        const PlanRow& row = rows[i];
        if (!taken.take(row.name.parent(), row.name.leaf(), static_cast<std::uint32_t>(i),
                        place.hash)) {
            places.forget();
            renameTakenRow(rows, i, place.folder, taken);
        }
    }
}

} // namespace job
