#include "job/plan/NameCollisions.h"

#include "base/CaseFold.h"
#include "base/Utf.h"
#include "job/plan/DiscPath.h"
#include "job/plan/PlanConstants.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace job {

namespace {

// Folder numbers by path. The keys view the folder rows' own names, which stay in place and
// unchanged once the folder is numbered (renames only reach the rows after it); a folder
// with no row of its own keeps a copy of its path.
class FolderIds {
public:
    FolderIds() { ids_.emplace(std::string_view(), 0); }

    std::uint32_t of(std::string_view folder) {
        const auto found = ids_.find(folder);
        if (found != ids_.end())
            return found->second;
        return add(copies_.emplace_back(folder));
    }
    void addRowFolder(const std::string& name) {
        if (!ids_.contains(name))
            add(name);
    }

private:
    std::uint32_t add(std::string_view stableFolder) {
        const auto id = static_cast<std::uint32_t>(ids_.size());
        ids_.emplace(stableFolder, id);
        return id;
    }

    std::unordered_map<std::string_view, std::uint32_t> ids_;
    std::deque<std::string> copies_;
};

// `text` compared ignoring case, written into `out` (which is reused between calls).
void fold(std::string_view text, std::string& out) {
    out.clear();
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0x80) != 0) {
            out = base::foldCase(text);
            return;
        }
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
}

// Whether the engine's dot rule gives a row's disc name a dot: files (and pieces) whose name
// has none.
bool takesDot(std::string_view leaf, bool isFile) {
    return isFile && leaf.find('.') == std::string_view::npos;
}

bool isFileRow(const PlanRow& row) {
    return row.type == PlanRowType::File || row.type == PlanRowType::Piece;
}

void keepOrigin(PlanRow& row) {
    if (row.originName.empty())
        row.originName = row.name;
}

// The names taken in each disc folder: an open-addressing table of (folder, folded name)
// places. It holds row numbers only, so it allocates nothing per row; a hash match is
// confirmed against the row's own name (with the dot rule's dot when the place is marked so).
class TakenNames {
public:
    TakenNames(const std::vector<PlanRow>& rows, std::size_t expected) : rows_(rows) {
        // Half again as many places as names expected; the table grows past three quarters
        // full (a dotless file's name takes two places).
        slots_.assign(std::max<std::size_t>(16, expected + expected / 2), Slot{});
    }

    // Takes the places of a name (`leaf`, a file's when `isFile`) in `folder`: its form on the
    // disc, and for a file without a dot its bare form too. False, taking nothing, when one of
    // them is taken already. `row` is a row number, or kReserved + k for the k-th reserved
    // name.
    // `parent` is the folder's path, the one `folder` numbers.
    bool take(std::uint32_t folder, std::string_view parent, std::string_view leaf, bool isFile,
              std::uint32_t row) {
        fold(leaf, folded_);
        const bool dotted = takesDot(leaf, isFile);
        if (dotted) {
            dottedFolded_ = folded_;
            dottedFolded_ += '.';
            if (find(parent, dottedFolded_, hashOf(folder, dottedFolded_)) == nullptr)
                return false;
        }
        const std::uint32_t hash = hashOf(folder, folded_);
        Slot* bare = find(parent, folded_, hash);
        if (bare == nullptr)
            return false;
        *bare = {hash, row};
        added();
        if (dotted) {
            const std::uint32_t dottedHash = hashOf(folder, dottedFolded_);
            *find(parent, dottedFolded_, dottedHash) = {dottedHash, row | kDotted};
            added();
        }
        return true;
    }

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
    // Marks a place that holds a row's name with the dot rule's dot (row numbers stay below).
    static constexpr std::uint32_t kDotted = 0x08000000;

    static std::uint32_t hashOf(std::uint32_t folder, std::string_view folded) {
        const std::size_t h = std::hash<std::string_view>{}(folded) ^
                              (static_cast<std::size_t>(folder) * 0x9E3779B97F4A7C15ULL);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    // The slot that holds the place, or the empty slot where it would go; null when it is
    // held by the name of another row.
    Slot* find(std::string_view parent, std::string_view folded, std::uint32_t hash) {
        for (std::size_t i = hash % slots_.size();; i = next(i)) {
            Slot& slot = slots_[i];
            if (slot.row == kEmpty)
                return &slot;
            if (slot.hash == hash && parentOf(slot.row) == parent &&
                foldedNameOf(slot.row) == folded)
                return nullptr;
        }
    }

    // The folder path of the name in a place; reserved names are in the root.
    std::string_view parentOf(std::uint32_t place) const {
        if (place >= kReserved)
            return {};
        const std::string& name = rows_[place & ~kDotted].name;
        return discpath::parentWithSeparator(discpath::withoutTrailingSeparator(name));
    }

    std::size_t next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

    void added() {
        if (++used_ * 4 > slots_.size() * 3)
            grow();
    }

    const std::string& foldedNameOf(std::uint32_t place) {
        const std::uint32_t row = place >= kReserved ? place : place & ~kDotted;
        const std::string_view name =
            row >= kReserved ? reserved_[row - kReserved] : discpath::leaf(rows_[row].name);
        fold(name, scratch_);
        if (place < kReserved && (place & kDotted) != 0)
            scratch_ += '.';
        return scratch_;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.row == kEmpty)
                continue;
            std::size_t i = slot.hash % slots_.size();
            while (slots_[i].row != kEmpty)
                i = next(i);
            slots_[i] = slot;
        }
    }

    const std::vector<PlanRow>& rows_;
    std::vector<Slot> slots_;
    std::vector<std::string_view> reserved_;
    std::string folded_;
    std::string dottedFolded_;
    std::string scratch_;
    std::size_t used_ = 0;
};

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
                             const std::vector<std::string>& reservedRootNames) {
    FolderIds folders;
    TakenNames taken(rows, rows.size() + reservedRootNames.size());
    // The reserved names are files with an extension: the dot rule leaves them as they are.
    for (std::uint32_t k = 0; k < reservedRootNames.size(); ++k) {
        taken.reserve(reservedRootNames[k]);
        taken.take(0, {}, reservedRootNames[k], false, TakenNames::kReserved + k);
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        PlanRow& row = rows[i];
        const auto rowNumber = static_cast<std::uint32_t>(i);
        const std::string_view path = discpath::withoutTrailingSeparator(row.name);
        const std::string_view leaf = discpath::leaf(path);
        const std::string_view parent = discpath::parentWithSeparator(path);
        const std::uint32_t folder = folders.of(parent);
        if (!taken.take(folder, parent, leaf, isFileRow(row), rowNumber)) {
            const bool isFile = row.type != PlanRowType::Folder;
            const std::string oldName = row.name;
            const std::string oldLeaf(leaf);
            const std::string parentPath(parent);
            for (int n = 2;; ++n) {
                const std::string candidate = suffixed(oldLeaf, n, isFile);
                std::string name = parentPath + candidate;
                if (row.type == PlanRowType::Folder)
                    name += discpath::kSeparator;
                keepOrigin(row);
                // The row is named before it takes its place: the table reads names back.
                row.name = std::move(name);
                if (taken.take(folder, parentPath, candidate, isFileRow(row), rowNumber))
                    break;
                row.name = oldName;
            }
            if (row.type == PlanRowType::Folder) {
                for (std::size_t j = i + 1; j < rows.size() && rows[j].name.starts_with(oldName);
                     ++j) {
                    keepOrigin(rows[j]);
                    rows[j].name.replace(0, oldName.size(), row.name);
                }
            }
        }
        if (row.type == PlanRowType::Folder)
            folders.addRowFolder(row.name);
    }
}

} // namespace job
