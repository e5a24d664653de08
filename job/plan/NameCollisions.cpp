#include "job/plan/NameCollisions.h"

#include "base/CaseFold.h"
#include "base/Utf.h"
#include "job/plan/DiscPath.h"
#include "job/plan/PlanConstants.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace job {

namespace {

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

using FolderIds = std::unordered_map<std::string, std::uint32_t, TransparentHash, std::equal_to<>>;

// A name's place: the id of its folder and its case-folded last component.
std::string placeKey(std::uint32_t folder, std::string_view leaf) {
    std::string key(reinterpret_cast<const char*>(&folder), sizeof folder);
    key += base::foldCase(leaf);
    return key;
}

std::uint32_t folderId(FolderIds& ids, std::string_view folder) {
    const auto found = ids.find(folder);
    if (found != ids.end())
        return found->second;
    const auto id = static_cast<std::uint32_t>(ids.size());
    ids.emplace(std::string(folder), id);
    return id;
}

void keepOrigin(PlanRow& row) {
    if (row.originName.empty())
        row.originName = row.name;
}

} // namespace

std::string NameCollisions::suffixed(std::string_view leaf, int n, bool isFile) {
    const std::string suffix = "~" + std::to_string(n);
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
    folders.emplace(std::string(), 0);
    std::unordered_set<std::string> taken;
    taken.reserve(rows.size() + reservedRootNames.size());
    for (const std::string& name : reservedRootNames)
        taken.insert(placeKey(0, name));

    for (std::size_t i = 0; i < rows.size(); ++i) {
        PlanRow& row = rows[i];
        const std::string_view path = discpath::withoutTrailingSeparator(row.name);
        const std::string_view leaf = discpath::leaf(path);
        const std::string_view parent = discpath::parentWithSeparator(path);
        const std::uint32_t folder = folderId(folders, parent);
        if (!taken.insert(placeKey(folder, leaf)).second) {
            const bool isFile = row.type != PlanRowType::Folder;
            std::string newLeaf;
            for (int n = 2;; ++n) {
                newLeaf = suffixed(leaf, n, isFile);
                if (taken.insert(placeKey(folder, newLeaf)).second)
                    break;
            }
            const std::string oldName = row.name;
            std::string newName(parent);
            newName += newLeaf;
            if (row.type == PlanRowType::Folder)
                newName += discpath::kSeparator;
            keepOrigin(row);
            row.name = newName;
            if (row.type == PlanRowType::Folder) {
                for (std::size_t j = i + 1; j < rows.size() && rows[j].name.starts_with(oldName);
                     ++j) {
                    keepOrigin(rows[j]);
                    rows[j].name.replace(0, oldName.size(), newName);
                }
            }
        }
        if (row.type == PlanRowType::Folder)
            folderId(folders, row.name);
    }
}

} // namespace job
