#pragma once
// What the disc reader promises about any volume it opens, checked the same way by the mutation
// tests and the libFuzzer targets: every walked name is non-empty and holds no separator; a
// look-up of a walked path finds that very entry (its kind, size, extents and time), or the
// first walked under the same path where a folder holds a name twice; a look-up of a walked
// name and of its neighbours in letter case, trailing dots and version suffix answers as the
// disc-name rules say, told here by rules of this file over the folder's listing (below a folder
// whose name stands twice in its parent, a look-up goes into the first); a folder lists; and a read
// never answers more than asked nor past the file's end. The walk and the reads are bounded, so a
// check of a damaged volume ends.

#include "base/CaseFold.h"
#include "discfs/IsoVolume.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace discfstest {

// Whether a folder above `path` has a twin of the same name in its parent: a look-up of the
// path goes into the first of them and need not find what the walk found in the other.
inline bool belowRepeatedFolder(const std::string& path, const std::set<std::string>& repeated) {
    for (std::size_t cut = path.find('\\', 1); cut != std::string::npos;
         cut = path.find('\\', cut + 1)) {
        if (repeated.count(path.substr(0, cut)) != 0)
            return true;
    }
    return false;
}

// The same entry: its name, kind, size, extents and time.
inline bool sameEntry(const discfs::DirectoryEntry& a, const discfs::DirectoryEntry& b) {
    return a.name == b.name && a.isFolder == b.isFolder && a.size == b.size &&
           a.extents == b.extents && a.interleaved == b.interleaved &&
           a.modifiedUtc == b.modifiedUtc;
}

inline std::string describedEntry(const discfs::DirectoryEntry& entry) {
    return std::string(entry.isFolder ? "the folder \"" : "the file \"") + entry.name +
           "\" at sector " +
           (entry.extents.empty() ? std::string("-")
                                  : std::to_string(entry.extents.front().sector)) +
           " of " + std::to_string(entry.size) + " bytes" + (entry.looseMatch ? " (loose)" : "");
}

// `name` without its version suffix (";" and digits, none or more, after a first character);
// the name itself when it has none.
inline std::string_view versionless(std::string_view name) {
    const std::size_t semicolon = name.rfind(';');
    if (semicolon == std::string_view::npos || semicolon == 0 ||
        name.find_first_not_of("0123456789", semicolon + 1) != std::string_view::npos)
        return name;
    return name.substr(0, semicolon);
}

// The disc-name rules, stated here on their own so that the promise does not hold the reader to
// the reader's own code: the key of the looser match is the name without its trailing dots
// (its first character kept), case folded.
inline std::string looseKeyOf(std::string_view name) {
    while (name.size() > 1 && name.back() == '.')
        name.remove_suffix(1);
    return base::foldCase(name);
}

// The entries of one folder as list() gives them, with what the rules need of each.
struct ListedFolder {
    bool listed = false; // false when list() failed: then no look-up below the folder finds
    std::vector<discfs::DirectoryEntry> entries;
    std::vector<std::string> looseKeys;  // on a disc without Joliet names
    bool versionedNames = false;         // a name ends in a version suffix (Joliet names)
    bool looseFolder = false;            // the look-up of the folder went by a loose key
    std::set<std::uint32_t> pathFolders; // the sectors of the folders on the way, itself too
};

// What a look-up answers to a name in a folder.
struct RuleAnswer {
    const discfs::DirectoryEntry* entry = nullptr; // null: nothing answers
    bool loose = false;
};

// The entry that answers to `wanted` in `folder` by the disc-name rules: the first recorded
// under that very name; else, for a name without a ".", the first recorded under it followed
// by "." when that is a file (the dot rule). Else, on a disc with Joliet names, the same two
// among the entries written with a version suffix, by their names without it (the version
// rule); on a disc without them, the first whose loose key is the wanted name's, unless
// entries of two recorded names share it.
inline RuleAnswer ruleAnswer(const ListedFolder& folder, const std::string& wanted,
                             bool looseKeys) {
    const auto& entries = folder.entries;
    const auto firstNamed = [&entries](const std::string& name) -> const discfs::DirectoryEntry* {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&name](const auto& e) { return e.name == name; });
        return found == entries.end() ? nullptr : &*found;
    };
    const auto firstVersionOf =
        [&entries](const std::string& name) -> const discfs::DirectoryEntry* {
        const auto found = std::find_if(entries.begin(), entries.end(), [&name](const auto& e) {
            const std::string_view bare = versionless(e.name);
            return bare.size() != e.name.size() && bare == name;
        });
        return found == entries.end() ? nullptr : &*found;
    };
    if (const discfs::DirectoryEntry* exact = firstNamed(wanted))
        return RuleAnswer{exact, false};
    const bool dotRule = !wanted.empty() && wanted.find('.') == std::string::npos;
    if (dotRule) {
        const discfs::DirectoryEntry* dotted = firstNamed(wanted + ".");
        if (dotted && !dotted->isFolder)
            return RuleAnswer{dotted, false};
    }
    if (!looseKeys) {
        if (!folder.versionedNames)
            return RuleAnswer{};
        if (const discfs::DirectoryEntry* versioned = firstVersionOf(wanted))
            return RuleAnswer{versioned, true};
        const discfs::DirectoryEntry* dotted = dotRule ? firstVersionOf(wanted + ".") : nullptr;
        return dotted && !dotted->isFolder ? RuleAnswer{dotted, true} : RuleAnswer{};
    }
    const std::string key = looseKeyOf(wanted);
    const discfs::DirectoryEntry* first = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (folder.looseKeys[i] != key)
            continue;
        if (!first)
            first = &entries[i];
        else if (entries[i].name != first->name)
            return RuleAnswer{}; // two recorded names: the key finds nothing
    }
    return RuleAnswer{first, first != nullptr};
}

// The names next to `name` whose look-ups the rules answer differently on discs with and
// without Joliet names: another letter case (folded, or upper case where the name is folded
// already), a "." more, a trailing "." less (a file's dot-rule name found without it), and
// the name without its version suffix (a Joliet name found by the version rule).
inline std::vector<std::string> neighbourNames(const std::string& name) {
    std::vector<std::string> names;
    std::string otherCase = base::foldCase(name);
    if (otherCase == name)
        otherCase = base::asciiUpper(name);
    if (otherCase != name)
        names.push_back(std::move(otherCase));
    names.push_back(name + ".");
    if (name.size() > 1 && name.back() == '.')
        names.push_back(name.substr(0, name.size() - 1));
    if (const std::string_view bare = versionless(name); bare.size() != name.size())
        names.emplace_back(bare);
    return names;
}

// The folders whose look-ups the promise checks, each listed once.
class FolderLookUps {
public:
    explicit FolderLookUps(discfs::IsoVolume& volume)
        : volume_(volume), looseKeys_(volume.tree() != discfs::DescriptorKind::Joliet) {}

    // The folder at `path` ("" for the root) as list() and stat() give it.
    const ListedFolder& folder(const std::string& path) {
        if (const auto known = folders_.find(path); known != folders_.end())
            return known->second;
        ListedFolder listed;
        auto entries = volume_.list(path.empty() ? "\\" : path);
        const auto self = volume_.stat(path.empty() ? "\\" : path);
        if (entries && self && !self->extents.empty()) {
            listed.listed = true;
            listed.entries = std::move(*entries);
            for (const discfs::DirectoryEntry& e : listed.entries) {
                if (looseKeys_)
                    listed.looseKeys.push_back(looseKeyOf(e.name));
                listed.versionedNames =
                    listed.versionedNames || versionless(e.name).size() != e.name.size();
            }
            listed.looseFolder = self->looseMatch;
            if (!path.empty())
                listed.pathFolders = folder(path.substr(0, path.rfind('\\'))).pathFolders;
            listed.pathFolders.insert(self->extents.front().sector);
        }
        return folders_.emplace(path, std::move(listed)).first->second;
    }

    // The first broken promise of `found`, what stat answered to `wanted` in the folder at
    // `path`; "" when the reader answers as the rules say.
    std::string brokenLookUp(const std::string& path, const std::string& wanted,
                             const discfs::DiscResult<discfs::DirectoryEntry>& found) {
        const std::string full = path + "\\" + wanted;
        const ListedFolder& listed = folder(path);
        if (!listed.listed)
            return found ? "stat finds " + describedEntry(*found) + " at " + full +
                               ", in a folder that does not list"
                         : "";
        const RuleAnswer answer = ruleAnswer(listed, wanted, looseKeys_);
        if (!answer.entry)
            return found ? "stat finds " + describedEntry(*found) + " at " + full +
                               ", where no entry answers to the name"
                         : "";
        const discfs::DirectoryEntry& expected = *answer.entry;
        // A folder met on the way again is a folder that contains itself.
        if (expected.isFolder && listed.pathFolders.count(expected.extents.front().sector) != 0)
            return !found && found.error().kind == discfs::DiscErrorKind::Damaged
                       ? ""
                       : "stat does not refuse " + full + ", a folder that contains itself";
        if (!found)
            return "stat does not find " + full + ", where " + describedEntry(expected) +
                   " answers: " + found.error().text();
        if (!sameEntry(*found, expected) ||
            found->looseMatch != (listed.looseFolder || answer.loose))
            return "stat finds " + describedEntry(*found) + " at " + full + ", where " +
                   describedEntry(expected) +
                   (answer.loose ? " answers by a looser rule" : " answers");
        return {};
    }

private:
    discfs::IsoVolume& volume_;
    bool looseKeys_;
    std::map<std::string, ListedFolder> folders_;
};

// The first broken promise of `volume`, "" when it keeps them all.
inline std::string brokenVolumePromise(discfs::IsoVolume& volume, std::size_t maxVisits = 2000,
                                       std::size_t maxChecked = 50) {
    std::vector<std::pair<std::string, discfs::DirectoryEntry>> seen;
    std::set<std::string> walked;
    std::set<std::string> repeated; // paths the walk handed out twice
    std::string broken;
    std::size_t visits = 0;
    (void)volume.walk([&](const std::string& path, const discfs::DirectoryEntry& entry) {
        if (entry.name.empty() || entry.name.find_first_of("\\/") != std::string::npos)
            broken = "the walk gave the name \"" + entry.name + "\" at " + path;
        else if (path.size() < entry.name.size() + 1 ||
                 path.compare(path.size() - entry.name.size() - 1, std::string::npos,
                              "\\" + entry.name) != 0)
            broken = "the walk's path " + path + " does not end in its name " + entry.name;
        if (!walked.insert(path).second)
            repeated.insert(path);
        if (seen.size() < maxChecked)
            seen.emplace_back(path, entry);
        return broken.empty() && ++visits < maxVisits;
    }); // an error is a fine answer
    if (!broken.empty())
        return broken;
    // The first entry walked under each path: a look-up finds it. The walk hands out a
    // folder's entries in the order of the disc before it goes into the first of its folders,
    // so the first walked under a path lies on the way of first names a look-up takes.
    std::map<std::string, const discfs::DirectoryEntry*> firstWalked;
    for (const auto& [path, entry] : seen)
        firstWalked.emplace(path, &entry);
    FolderLookUps lookUps(volume);
    std::vector<std::uint8_t> buffer(5000);
    for (const auto& [path, entry] : seen) {
        const auto found = volume.stat(path);
        if (!belowRepeatedFolder(path, repeated)) {
            if (!found)
                return "stat does not find the walked path " + path + ": " + found.error().text();
            const discfs::DirectoryEntry& first = *firstWalked.at(path);
            if (!sameEntry(*found, first) || found->looseMatch)
                return "stat finds " + describedEntry(*found) + " at the walked path " + path +
                       ", not " + describedEntry(first);
        }
        const std::string folder = path.substr(0, path.rfind('\\'));
        if (std::string lookUp = lookUps.brokenLookUp(folder, entry.name, found); !lookUp.empty())
            return lookUp;
        for (const std::string& name : neighbourNames(entry.name))
            if (std::string lookUp =
                    lookUps.brokenLookUp(folder, name, volume.stat(folder + "\\" + name));
                !lookUp.empty())
                return lookUp;
        if (entry.isFolder) {
            (void)volume.list(path); // an error is a fine answer
            continue;
        }
        const std::array<std::uint64_t, 4> offsets = {0, entry.size / 2,
                                                      entry.size ? entry.size - 1 : 0, entry.size};
        for (const std::uint64_t offset : offsets) {
            const auto n = volume.read(entry, offset, buffer);
            if (n && (*n > buffer.size() || offset + *n > entry.size))
                return "a read of " + path + " at " + std::to_string(offset) + " answered " +
                       std::to_string(*n) + " bytes of a file of " + std::to_string(entry.size);
        }
    }
    for (const char* path : {"\\", "\\a\\b\\c", "\\Docs\\..\\readme.txt", ""})
        (void)volume.stat(path);
    return {};
}

} // namespace discfstest
