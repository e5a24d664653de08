#pragma once
// What the restore's discs promise about a loose find (RestoreDiscs), checked the same way by
// its unit test and its libFuzzer target, over a crafted pair of an index and a disc: an entry
// the disc reader finds by the very names of its path is taken; one it finds by a looser rule
// (letter case or trailing dots without Joliet names, a version suffix the name lacks with
// them) is taken only for the one name of the index that owns its look-alike key, and that of
// every folder on its path; a name the disc does not hold stays missing.
//
// The pair is a text: a first line "joliet" for a disc with Joliet names (anything else: plain
// ISO 9660 names), the index's names one per line (a folder's ending in "\"), a line "--", then
// the disc's names the same way. The disc is a model of the reader's folders, whose look-ups go
// through the reader's own folder listings, so they find what a disc of those names would.
// The look-alike keys come from the disc-name rules the reader's promise states on their own
// (VolumePromises.h), so that the promise does not hold the guard to its own code.

#include "IndexLines.h"

#include "core/discs/DiscAccess.h"
#include "discfs/DiscPath.h"
#include "discfs/FolderListing.h"
#include "discfs/RecordName.h"
#include "restore/IndexEntryNames.h"
#include "restore/RestoreDiscs.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreTree.h"
#include "restore/RestoreTreeBuilder.h"
#include "tests/discfs/VolumePromises.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace restoretest {

// The pair of a crafted text.
struct LooseFindPair {
    bool joliet = false;
    QStringList indexNames;
    std::vector<std::string> discNames;
};

inline LooseFindPair looseFindPair(std::string_view text) {
    LooseFindPair pair;
    bool onDisc = false;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (first) {
            pair.joliet = line == "joliet";
            first = false;
        } else if (!onDisc && line == "--") {
            onDisc = true;
        } else if (onDisc) {
            pair.discNames.emplace_back(line);
        } else {
            pair.indexNames.push_back(
                QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        }
    }
    return pair;
}

// The folders of a disc that holds `names`, each looked up through the reader's listing of it.
class ModelDisc final : public core::DiscAccess {
public:
    ModelDisc(const std::vector<std::string>& names, bool joliet) {
        std::vector<std::vector<discfs::DirectoryEntry>> folders(1);
        std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> folderNamed;
        std::uint32_t files = 0;
        for (const std::string& path : names) {
            std::vector<std::string> parts = discfs::splitDiscPath(path);
            const bool isFolder = !path.empty() && path.back() == '\\';
            std::uint32_t folder = 0;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // A plain ISO 9660 name loses its version as the reader decodes it.
                std::string name = joliet ? parts[i] : discfs::withoutVersion(parts[i]);
                discfs::DirectoryEntry entry;
                entry.name = name;
                if (i + 1 == parts.size() && !isFolder) {
                    entry.size = ++files; // tells the files apart
                    entry.extents = {{kFirstFile + files, 1}};
                    folders[folder].push_back(std::move(entry));
                    break;
                }
                const auto [known, added] = folderNamed.try_emplace(
                    {folder, name}, static_cast<std::uint32_t>(folders.size()));
                if (added) {
                    entry.isFolder = true;
                    entry.extents = {{known->second, 2048}};
                    folders[folder].push_back(std::move(entry));
                    folders.emplace_back();
                }
                folder = known->second;
            }
        }
        for (std::vector<discfs::DirectoryEntry>& entries : folders)
            listings_.emplace_back(std::move(entries), joliet ? discfs::NameEncoding::Joliet
                                                              : discfs::NameEncoding::Iso);
    }

    std::optional<core::VolumeInfo> volumeInfo(QChar) override {
        return core::VolumeInfo{QStringLiteral("Backup #1"), QStringLiteral("CDFS")};
    }

    std::optional<core::DiscEntry> entry(QChar, const QString& pathOnDisc) override {
        const QByteArray bytes = pathOnDisc.toUtf8();
        std::uint32_t folder = 0;
        discfs::DirectoryEntry found;
        found.isFolder = true;
        for (const std::string& part :
             discfs::splitDiscPath({bytes.constData(), static_cast<std::size_t>(bytes.size())})) {
            if (!found.isFolder)
                return std::nullopt;
            const discfs::FolderListing::Found step = listings_[folder].find(part);
            if (!step.entry)
                return std::nullopt;
            const bool loose = found.looseMatch || step.loose;
            found = *step.entry;
            found.looseMatch = loose;
            folder = found.extents.front().sector;
        }
        return core::DiscEntry{found.isFolder, static_cast<std::int64_t>(found.size), 0,
                               found.looseMatch};
    }

    void forgetVolume(QChar) override {}

    std::optional<std::vector<core::NamedDiscEntry>> list(QChar, const QString&) override {
        return std::nullopt;
    }

    std::optional<std::size_t> read(QChar, const QString&, std::int64_t, std::span<char>) override {
        return std::nullopt;
    }

    std::unique_ptr<core::DiscFile> open(QChar letter, const QString& pathOnDisc) override {
        const std::optional<core::DiscEntry> found = entry(letter, pathOnDisc);
        return found ? std::make_unique<OpenedEntry>(*found) : nullptr;
    }

private:
    static constexpr std::uint32_t kFirstFile = 1u << 20; // above every folder's number

    class OpenedEntry final : public core::DiscFile {
    public:
        explicit OpenedEntry(const core::DiscEntry& entry) : entry_(entry) {}
        const core::DiscEntry& entry() const override { return entry_; }
        std::optional<std::size_t> read(std::int64_t, std::span<char>) const override {
            return std::nullopt;
        }

    private:
        core::DiscEntry entry_;
    };

    std::vector<discfs::FolderListing> listings_; // by folder number, the root first
};

// The look-alike key of a disc name: its version suffix dropped, then its trailing dots (its
// first character kept), letter case folded, by the disc-name rules the reader's promise states.
inline std::string lookAlikeKeyOf(const std::string& name) {
    return discfstest::looseKeyOf(discfstest::versionless(name));
}

// Which names of the index own their keys: by the keys of a path and of its folders, the
// paths of names that come to them.
class IndexKeyOwners {
public:
    explicit IndexKeyOwners(const restore::RestoreTree& tree) {
        for (int r = 1; r <= tree.rowCount(); ++r) {
            std::vector<std::string> keys;
            std::vector<std::string> names;
            for (const std::string& name : partsOf(tree.row(r).pathOnDisc())) {
                keys.push_back(lookAlikeKeyOf(name));
                names.push_back(name);
                owners_[keys].insert(names);
            }
        }
    }

    // True when no other path of the index comes to the keys of `pathOnDisc` or of a folder on
    // it.
    bool ownsItsKeys(const QString& pathOnDisc) const {
        std::vector<std::string> keys;
        for (const std::string& name : partsOf(pathOnDisc)) {
            keys.push_back(lookAlikeKeyOf(name));
            const auto owners = owners_.find(keys);
            if (owners != owners_.end() && owners->second.size() > 1)
                return false;
        }
        return true;
    }

    // How many keys the index's paths and their folders come to.
    std::size_t keyCount() const { return owners_.size(); }

private:
    static std::vector<std::string> partsOf(const QString& pathOnDisc) {
        const QByteArray bytes = pathOnDisc.toUtf8();
        return discfs::splitDiscPath({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    }

    std::map<std::vector<std::string>, std::set<std::vector<std::string>>> owners_;
};

// What the look-ups of one pair met.
struct LooseFindCheck {
    QString broken;  // the first broken promise; empty when every look-up kept them
    int taken = 0;   // loose finds taken
    int refused = 0; // loose finds refused
};

// Looks every name of the pair's index up through `restoreDiscs`, made over `disc`, as the
// restore does (by entry and by open). Where the index is far from the size at which the
// guard gives up on it (more folders than rows + 1024), a loose find of a name that owns its
// keys must also be taken.
inline LooseFindCheck checkLooseFinds(const restore::RestoreTree& tree, ModelDisc& disc,
                                      core::DiscAccess& restoreDiscs) {
    LooseFindCheck check;
    const IndexKeyOwners owners(tree);
    const bool takesOwned = owners.keyCount() <= static_cast<std::size_t>(tree.rowCount()) + 1024;
    for (int r = 1; r <= tree.rowCount() && check.broken.isEmpty(); ++r) {
        const core::DiscPlace place = restore::discFile(u'D', tree.row(r).pathOnDisc());
        const std::optional<core::DiscEntry> onDisc = disc.entry(place.letter, place.pathOnDisc);
        const std::optional<core::DiscEntry> asked =
            restoreDiscs.entry(place.letter, place.pathOnDisc);
        const std::unique_ptr<core::DiscFile> opened =
            restoreDiscs.open(place.letter, place.pathOnDisc);
        if (asked.has_value() != (opened != nullptr)) {
            check.broken = QStringLiteral("entry and open answer %1 apart").arg(place.pathOnDisc);
        } else if (!onDisc) {
            if (asked)
                check.broken = QStringLiteral("%1 is found, the disc holds no such name")
                                   .arg(place.pathOnDisc);
        } else if (!onDisc->looseMatch) {
            if (!asked)
                check.broken =
                    QStringLiteral("%1, found by its very names, is refused").arg(place.pathOnDisc);
        } else if (asked) {
            ++check.taken;
            if (!owners.ownsItsKeys(place.pathOnDisc))
                check.broken = QStringLiteral("a loose find of %1 is taken, another name of the "
                                              "index comes to its key or a folder's")
                                   .arg(place.pathOnDisc);
        } else {
            ++check.refused;
            if (takesOwned && owners.ownsItsKeys(place.pathOnDisc))
                check.broken = QStringLiteral("a loose find of %1 is refused, the only name of "
                                              "the index of its keys")
                                   .arg(place.pathOnDisc);
        }
        if (check.broken.isEmpty() && asked &&
            (asked->isFolder != onDisc->isFolder || asked->size != onDisc->size))
            check.broken =
                QStringLiteral("%1 answers another entry than the disc's").arg(place.pathOnDisc);
    }
    return check;
}

// The pair's index as the restore loads it, its tree, and its disc. An index with a name the
// restore refuses (one that could lead out of the target, or holds a NUL) is refused whole, as
// the index load refuses it: its tree stays empty.
struct LooseFindRun {
    explicit LooseFindRun(const LooseFindPair& pair) : disc(pair.discNames, pair.joliet) {
        if (!std::all_of(pair.indexNames.begin(), pair.indexNames.end(),
                         [](const QString& name) { return restore::isRestorableIndexPath(name); }))
            return;
        tree.setRows(
            restore::buildTreeRows(IndexLines().entries(pair.indexNames).table(), QString()).rows);
    }

    restore::RestoreTree tree;
    ModelDisc disc;
};

// The first broken promise of the pair through the restore's own discs.
inline LooseFindCheck checkLooseFindPair(std::string_view text) {
    LooseFindRun run(looseFindPair(text));
    restore::RestoreDiscs restoreDiscs(run.disc, run.tree);
    return checkLooseFinds(run.tree, run.disc, restoreDiscs);
}

} // namespace restoretest
