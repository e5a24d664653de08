/*
 * Keeps the layout tree. Entries and directories live in two std::list containers whose nodes
 * never move, and each node stores its own iterator so it can be erased directly. Siblings are
 * linked in insertion order, and each directory indexes its children by views of their long names.
 * Paths are resolved component by component from the root, with backslash separators. Every change
 * clears prepared_, and clear() must run before anything else, as the constructor does, because it
 * creates the root.
 */
#include "engine/layout/LayoutTree.h"

#include "engine/layout/EntryTime.h"
#include "engine/layout/LayoutNames.h"

#include "base/Utf.h"

#include <cstdint>
#include <iterator>

namespace dw {

namespace {

constexpr std::uint32_t kMaxSerial = INT32_MAX; // handles cross the interface as positive ints

// Moves the path out of source, leaving it empty. A directory's size is forced to zero, and
// startBlock is kept only for a partial entry. skipped is reset, so a replaced entry loses a mark
// an earlier read left on it.
void fillEntry(LayoutFile& entry, const FileDescription& description, EntrySource& source,
               std::u16string longName, std::string isoName) {
    entry.longName = std::move(longName);
    entry.isoName = std::move(isoName);
    entry.sourcePath = std::move(source.path);
    entry.wideSource = source.wide;
    entry.partial = source.partial;
    entry.startBlock = source.partial ? source.startBlock : 0;
    entry.size = description.directory ? 0 : description.size;
    entry.modifiedUtc = description.modifiedUtc;
    entry.attributes = (description.directory ? kAttributeDirectory : 0) |
                       (description.hidden ? kAttributeHidden : 0);
    entry.imported = source.importedExtent != 0;
    entry.importedExtent = source.importedExtent;
    entry.skipped = false;
}

} // namespace

LayoutTree::LayoutTree() {
    clear();
}

// Drops every entry and directory and rebuilds the root as its own parent. serial_ is not reset
// here, so serials keep counting on from where they were.
void LayoutTree::clear() {
    files_.clear();
    dirs_.clear();
    LayoutDir& root = dirs_.emplace_back();
    root.position = std::prev(dirs_.end());
    root.parent = &root;
    root.isoName = "ROOT_DIR";
    root.serial = nextSerial();
    root_ = &root;
    timeZoneOffset_ = standardTimeZoneOffset();
    prepared_ = false;
}

// Leading, repeated and trailing backslashes are skipped, so u"" and u"\" give the root and
// "\a\\b\" resolves like "a\b". Components match under the lookup key; a missing component, or a
// file met on the way, gives null.
LayoutDir* LayoutTree::findLayoutDir(std::u16string_view layoutPath) {
    LayoutDir* dir = root_;
    std::size_t pos = 0;
    for (;;) {
        while (pos < layoutPath.size() && layoutPath[pos] == u'\\')
            ++pos;
        if (pos == layoutPath.size())
            return dir;
        std::size_t end = layoutPath.find(u'\\', pos);
        if (end == std::u16string_view::npos)
            end = layoutPath.size();
        const LayoutFile* entry = findChild(*dir, layoutPath.substr(pos, end - pos));
        if (entry == nullptr || !entry->isDirectory())
            return nullptr;
        dir = entry->directory;
        pos = end;
    }
}

LayoutFile* LayoutTree::findChild(const LayoutDir& dir, std::u16string_view name) const {
    const auto found = dir.childIndex.find(name);
    return found == dir.childIndex.end() ? nullptr : found->second;
}

LayoutDir* LayoutTree::createDir(std::u16string_view parentPath, std::u16string_view name) {
    LayoutDir* parent = findLayoutDir(parentPath);
    // The new directory takes the current time. If a directory of that name already exists, it is
    // returned as it stands.
    return parent ? createDir(*parent, name, currentUtcSeconds()) : nullptr;
}

LayoutDir* LayoutTree::createDir(LayoutDir& parent, std::u16string_view name,
                                 std::int64_t modifiedUtc) {
    FileDescription description;
    description.name = name;
    description.alias = firstCharacters(name, kShortNameCharacters);
    description.directory = true;
    description.modifiedUtc = modifiedUtc;
    EntrySource source;
    source.wide = true;
    LayoutFile* entry = addFileNode(parent, description, source);
    return entry ? entry->directory : nullptr;
}

// Empty components give the root, not start. Otherwise each component is created or reused under
// the previous one, all with one timestamp. The first refusal gives null, and directories already
// made stay in place.
LayoutDir* LayoutTree::makeLayoutPath(LayoutDir& start,
                                      const std::vector<std::u16string>& components) {
    if (components.empty())
        return root_;
    LayoutDir* dir = &start;
    const std::int64_t now = currentUtcSeconds();
    for (const auto& component : components) {
        dir = createDir(*dir, component, now);
        if (dir == nullptr)
            return nullptr;
    }
    return dir;
}

// Refused (null, nothing changed): a name that is "", ".", ".." or holds "\" or "/"; a long name
// of more than 110 units after the dot rule; in long-name mode an ISO name of more than 205
// bytes; an entry of 4 GiB or more; a file and a directory under one lookup name; a new entry
// beyond the tables. A name that exists is returned unchanged, or updated in place when the
// replace rule is on (directories are never replaced).
LayoutFile* LayoutTree::addFileNode(LayoutDir& dir, const FileDescription& description,
                                    EntrySource source) {
    const std::u16string_view name = description.name;
    if (!isAcceptableName(name) ||
        (!description.alias.empty() && !isAcceptableName(description.alias)))
        return nullptr;
    // Directories skip the dot rule. For example, the file "readme" becomes "readme." (7 units),
    // and the 110-unit limit counts that dot.
    std::u16string longName = description.directory ? std::u16string(name) : withDotRule(name);
    if (longName.size() > kMaxLongNameUnits || description.size > kMaxEntrySize)
        return nullptr;

    // The default short name comes from the name before the dot rule; the ISO name gets its own
    // dot below.
    const std::u16string_view shortName = description.alias.empty()
                                              ? firstCharactersView(name, kShortNameCharacters)
                                              : std::u16string_view(description.alias);
    std::string isoName = longNameMode_ ? base::utf16ToUtf8(name) : shortIsoName(shortName);
    if (!description.directory)
        isoName = withDotRule(isoName);
    if (longNameMode_ && isoName.size() > kMaxLongIsoNameBytes)
        return nullptr;

    // Lookup uses the dotted long name, so adding the file "readme" finds an existing "README.".
    if (LayoutFile* found = findChild(dir, longName)) {
        if (found->isDirectory() != description.directory)
            return nullptr;
        if (replaceFile_ && !found->isDirectory()) {
            // The index's key is a view of the name being replaced.
            auto indexed = dir.childIndex.extract(std::u16string_view(found->longName));
            fillEntry(*found, description, source, std::move(longName), std::move(isoName));
            // The key must view the new longName, because the old view pointed into the string
            // fillEntry replaced.
            indexed.key() = found->longName;
            dir.childIndex.insert(std::move(indexed));
            prepared_ = false;
        }
        return found;
    }

    // Limits apply only to new entries, since replacing an entry never grows the tables.
    if (files_.size() >= kMaxEntries || (description.directory && dirs_.size() >= kMaxDirectories))
        return nullptr;
    LayoutFile& entry = newEntry();
    fillEntry(entry, description, source, std::move(longName), std::move(isoName));
    if (description.directory)
        newDirectory(dir, entry, name, shortName);
    // Indexed only after fillEntry, because the index key is a view of the entry's final longName.
    appendChild(dir, entry);
    prepared_ = false;
    return &entry;
}

bool LayoutTree::deleteLayoutFile(std::u16string_view layoutDir, std::u16string_view name) {
    LayoutDir* dir = findLayoutDir(layoutDir);
    if (dir == nullptr)
        return false;
    LayoutFile* entry = findChild(*dir, name);
    // The exact stored name is required, so "readme." is refused for an entry stored as "README."
    // even though lookup finds it; a file's name must include any dot the rule added.
    if (entry == nullptr || entry->isDirectory() || entry->longName != name)
        return false;
    // Unlinked before the erase, because the index key views the longName that the erase destroys.
    unlinkChild(*entry);
    files_.erase(entry->position);
    prepared_ = false;
    return true;
}

bool LayoutTree::deleteLayoutDir(std::u16string_view layoutPath) {
    LayoutDir* dir = findLayoutDir(layoutPath);
    if (dir == nullptr || dir->isRoot())
        return false;
    removeSubtree(*dir);
    prepared_ = false;
    return true;
}

LayoutFile& LayoutTree::newEntry() {
    LayoutFile& entry = files_.emplace_back();
    entry.position = std::prev(files_.end());
    entry.serial = nextSerial();
    return entry;
}

LayoutDir& LayoutTree::newDirectory(LayoutDir& parent, LayoutFile& entry, std::u16string_view name,
                                    std::u16string_view shortName) {
    LayoutDir& made = dirs_.emplace_back();
    made.position = std::prev(dirs_.end());
    made.parent = &parent;
    made.entry = &entry;
    made.longName = name;
    made.isoName = shortIsoName(shortName);
    // A directory takes its own serial, separate from the serial of the entry that names it.
    made.serial = nextSerial();
    entry.directory = &made;
    return made;
}

void LayoutTree::appendChild(LayoutDir& dir, LayoutFile& entry) {
    entry.parent = &dir;
    entry.previous = dir.lastChild;
    entry.next = nullptr;
    if (dir.lastChild)
        dir.lastChild->next = &entry;
    else
        dir.firstChild = &entry;
    dir.lastChild = &entry;
    ++dir.childCount;
    dir.childIndex.emplace(std::u16string_view(entry.longName), &entry);
}

void LayoutTree::unlinkChild(LayoutFile& entry) {
    LayoutDir& dir = *entry.parent;
    (entry.previous ? entry.previous->next : dir.firstChild) = entry.next;
    (entry.next ? entry.next->previous : dir.lastChild) = entry.previous;
    --dir.childCount;
    dir.childIndex.erase(std::u16string_view(entry.longName));
}

// Everything below a removed directory goes with it: entries left behind would still be planned
// and read, and their directories would point at a parent that no longer exists.
void LayoutTree::removeSubtree(LayoutDir& top) {
    LayoutFile& topEntry = *top.entry;
    unlinkChild(topEntry);
    // Uses an explicit stack rather than recursion, so the depth of nesting costs no call depth.
    std::vector<LayoutDir*> pending{&top};
    while (!pending.empty()) {
        LayoutDir* dir = pending.back();
        pending.pop_back();
        for (LayoutFile* child = dir->firstChild; child != nullptr;) {
            // next is read before the erase frees the node that holds the link.
            LayoutFile* next = child->next;
            if (child->isDirectory())
                pending.push_back(child->directory);
            files_.erase(child->position);
            child = next;
        }
        dirs_.erase(dir->position);
    }
    // topEntry belongs to top's parent, not to any directory on the stack, so the loop never
    // erases it; it goes last.
    files_.erase(topEntry.position);
}

std::uint32_t LayoutTree::nextSerial() {
    // Wraps from INT32_MAX back to 1 and never gives 0; after 2147483647 the next serial is 1.
    serial_ = serial_ >= kMaxSerial ? 1 : serial_ + 1;
    return serial_;
}

} // namespace dw
