// A folder's index by name answers as the scan in the disc's order it replaces: the first
// entry of the very name, else the first file recorded with the dot rule's dot, else (on a disc
// without Joliet names) the one recorded name whose loose key is the wanted one's.

#include "discfs/FolderListing.h"
#include "base/CaseFold.h"
#include "discfs/DiscNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using discfs::DirectoryEntry;
using discfs::FolderListing;

struct Answer {
    std::optional<std::size_t> position;
    bool loose = false;

    friend bool operator==(const Answer&, const Answer&) = default;
};

void PrintTo(const Answer& answer, std::ostream* out) {
    if (!answer.position)
        *out << "nothing";
    else
        *out << *answer.position << (answer.loose ? " (loose)" : "");
}

// The scan the index stands for.
Answer scanned(const std::vector<DirectoryEntry>& entries, std::string_view wanted,
               bool looseKeys) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == wanted)
            return {i, false};
    const std::string dotted = discfs::dotRuleName(wanted);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!dotted.empty() && entries[i].name == dotted)
            return entries[i].isFolder ? Answer{} : Answer{i, false};
    if (!looseKeys)
        return {};
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (discfs::looseNameKey(entries[i].name) != discfs::looseNameKey(wanted))
            continue;
        if (!first)
            first = i;
        else if (entries[i].name != entries[*first].name)
            return {}; // two recorded names answer
    }
    return first ? Answer{first, true} : Answer{};
}

Answer indexed(const FolderListing& listing, std::string_view wanted) {
    const FolderListing::Found found = listing.find(wanted);
    if (!found.entry)
        return {};
    return {static_cast<std::size_t>(found.entry - listing.entries().data()), found.loose};
}

std::vector<DirectoryEntry> entriesNamed(const std::vector<std::string>& names) {
    std::vector<DirectoryEntry> entries;
    for (const std::string& name : names) {
        DirectoryEntry entry;
        entry.name = name;
        // A name ending in "\" stands for a folder.
        entry.isFolder = name.ends_with('\\');
        if (entry.isFolder)
            entry.name.pop_back();
        entries.push_back(entry);
    }
    return entries;
}

// Duplicates, names differing only in case or in trailing dots, in both orders, a file and a
// folder with the dot rule's dot, and the folded alphabets.
const std::vector<std::string> kNames = {
    "notes.txt", "NOTES.TXT", "notes.txt", "Notes.txt",    "b",     "B",      "a",   "Makefile.",
    "makefile.", "Straße",    "STRAßE",    "ΑΒΓ",          "αβγ",   "Файл",   "ÉTÉ", "Ĳssel",
    "ĳSSEL",     "z",         "Ÿ",         "\xEF\xBF\xBD", "x.txt", "x.txt.", "F\\", "F.\\",
    "q..",       "Y.\\",      "solo.TXT"};

TEST(FolderListing, WithJolietNamesFindsWhatTheScanFinds) {
    const std::vector<DirectoryEntry> entries = entriesNamed(kNames);
    const FolderListing listing(entries, false);
    ASSERT_EQ(listing.entries().size(), kNames.size());

    const std::vector<std::pair<std::string, Answer>> cases = {
        {"notes.txt", {0}}, // the first of two identical names
        {"NOTES.TXT", {1}},  {"Notes.txt", {3}}, {"nOTES.txt", {}}, // no other letter case
        {"B", {5}},          {"b", {4}},         {"A", {}},
        {"Makefile", {7}}, // the dot rule's dot
        {"Makefile.", {7}},  {"makefile", {8}},  {"MAKEFILE", {}},
        {"z", {17}},         {"z.", {}}, // not recorded so
        {"x.txt", {20}},     {"x.txt.", {21}},   {"x.txt..", {}},
        {"F", {22}},         {"F.", {23}},       {"q", {}}, // a dot rule adds one dot
        {"q..", {24}},       {"Y", {}},                     // folders get no dot
        {"solo.txt", {}},    {"straße", {}},     {"notes", {}},
        {"notes.txt;1", {}}, {"", {}},
    };
    for (const auto& [wanted, expected] : cases) {
        EXPECT_EQ(indexed(listing, wanted), expected) << wanted;
        EXPECT_EQ(scanned(entries, wanted, false), expected) << wanted << " (the scan)";
    }
}

TEST(FolderListing, WithoutJolietNamesALooseKeyFindsTheOneNameThatHasIt) {
    const std::vector<DirectoryEntry> entries = entriesNamed(kNames);
    const FolderListing listing(entries, true);

    const std::vector<std::pair<std::string, Answer>> cases = {
        {"notes.txt", {0}},
        {"NOTES.TXT", {1}},
        {"nOTES.txt", {}}, // notes.txt, NOTES.TXT and Notes.txt all answer
        {"A", {6, true}},
        {"MAKEFILE", {}}, // Makefile. and makefile. both answer
        {"Makefile", {7}},
        {"solo.txt", {26, true}},
        {"SOLO.TXT..", {26, true}},
        {"Z", {17, true}},
        {"X.TXT", {}},
        {"Q", {24, true}},
        {"q.", {24, true}},
        {"y", {25, true}},
        {"y..", {25, true}},
        {"ΑΒγ", {}}, // ΑΒΓ and αβγ
        {"ФАЙЛ", {13, true}},
        {"été", {14, true}},
        {"STRASSE", {}},      // simple folding only
        {"\xFF", {19, true}}, // a malformed byte folds as U+FFFD does
        {"missing", {}},
    };
    for (const auto& [wanted, expected] : cases) {
        EXPECT_EQ(indexed(listing, wanted), expected) << wanted;
        EXPECT_EQ(scanned(entries, wanted, true), expected) << wanted << " (the scan)";
    }
    // Every name and its case and dot variants, against the scan.
    for (const DirectoryEntry& entry : entries) {
        const std::string& name = entry.name;
        for (const std::string& wanted :
             {name, base::foldCase(name), base::asciiUpper(name), name + ".", name + ".."})
            EXPECT_EQ(indexed(listing, wanted), scanned(entries, wanted, true)) << wanted;
    }
}

TEST(FolderListing, AnEmptyFolderFindsNothing) {
    for (const bool looseKeys : {false, true}) {
        const FolderListing listing({}, looseKeys);
        EXPECT_EQ(listing.find("a").entry, nullptr);
        EXPECT_EQ(listing.find("").entry, nullptr);
    }
}

} // namespace
