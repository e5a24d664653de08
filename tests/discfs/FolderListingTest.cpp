// A folder's index by name answers as the scan in the disc's order it replaces: the first
// entry of the very name, else the first that matches it after case folding.

#include "discfs/FolderListing.h"
#include "base/CaseFold.h"
#include "discfs/DiscPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using discfs::DirectoryEntry;
using discfs::FolderListing;

// The scan the index stands for.
std::optional<std::size_t> scanned(const std::vector<DirectoryEntry>& entries,
                                   std::string_view wanted) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == wanted)
            return i;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (discfs::nameMatches(entries[i].name, wanted))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> indexed(const FolderListing& listing, std::string_view wanted) {
    const DirectoryEntry* found = listing.find(wanted);
    if (!found)
        return std::nullopt;
    return static_cast<std::size_t>(found - listing.entries().data());
}

TEST(FolderListing, FindsWhatTheScanInDiscOrderFinds) {
    // Duplicates, names differing only in case, in both orders, and the folded alphabets.
    const std::vector<std::string> names = {
        "notes.txt", "NOTES.TXT", "notes.txt", "Notes.txt", "b",   "B",           "a",
        "Makefile",  "makefile",  "Straße",    "STRAßE",    "ΑΒΓ", "αβγ",         "Файл",
        "ÉTÉ",       "Ĳssel",     "ĳSSEL",     "z",         "Ÿ",   "\xEF\xBF\xBD"};
    std::vector<DirectoryEntry> entries;
    for (const std::string& name : names) {
        DirectoryEntry entry;
        entry.name = name;
        entries.push_back(entry);
    }
    const FolderListing listing(entries);
    ASSERT_EQ(listing.entries().size(), names.size());

    const std::vector<std::pair<std::string, std::optional<std::size_t>>> cases = {
        {"notes.txt", 0}, // the first of two identical names
        {"NOTES.TXT", 1}, // the very name before an earlier one that differs in case
        {"Notes.txt", 3},
        {"nOTES.txt", 0}, // no very name: the first in disc order that matches
        {"B", 5},
        {"b", 4},
        {"A", 6},
        {"MAKEFILE", 7},
        {"straße", 9},
        {"STRASSE", std::nullopt}, // simple folding only
        {"αβΓ", 11},
        {"ФАЙЛ", 13},
        {"été", 14},
        {"ĲSSEL", 15},
        {"ÿ", 18},
        {"Z", 17},
        {"notes", std::nullopt},
        {"notes.txt;1", std::nullopt},
        {"", std::nullopt},
        {"\xFF", 19}, // a malformed byte folds as U+FFFD does
    };
    for (const auto& [wanted, expected] : cases) {
        EXPECT_EQ(indexed(listing, wanted), expected) << wanted;
        EXPECT_EQ(scanned(entries, wanted), expected) << wanted << " (the scan)";
    }
    // Every name and its case variants, against the scan.
    for (const std::string& name : names) {
        for (const std::string& wanted : {name, base::foldCase(name), base::asciiUpper(name)})
            EXPECT_EQ(indexed(listing, wanted), scanned(entries, wanted)) << wanted;
    }
}

TEST(FolderListing, AnEmptyFolderFindsNothing) {
    const FolderListing listing({});
    EXPECT_EQ(listing.find("a"), nullptr);
    EXPECT_EQ(listing.find(""), nullptr);
}

} // namespace
