// A folder's index by name answers as the scan in the disc's order it replaces: the first
// entry of the very name, else the first file recorded with the dot rule's dot, else with
// Joliet names the same two recorded with a version suffix, else (on a disc without Joliet
// names) the one recorded name whose loose key is the wanted one's.

#include "discfs/FolderListing.h"
#include "base/CaseFold.h"
#include "discfs/DiscNames.h"
#include "discfs/RecordName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using discfs::DirectoryEntry;
using discfs::FolderListing;
using discfs::NameEncoding;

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

// The first entry of the name `wanted` (without versions: of the name and a version suffix);
// nothing when a folder is the first of the dot rule's name.
std::optional<Answer> scannedName(const std::vector<DirectoryEntry>& entries,
                                  std::string_view wanted, bool withoutVersions) {
    const auto nameOf = [&](std::size_t i) {
        return withoutVersions ? discfs::withoutVersion(entries[i].name) : entries[i].name;
    };
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (nameOf(i) == wanted)
            return Answer{i, withoutVersions};
    const std::string dotted = discfs::dotRuleName(wanted);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!dotted.empty() && nameOf(i) == dotted)
            return entries[i].isFolder ? std::nullopt : std::optional(Answer{i, withoutVersions});
    return std::nullopt;
}

// The scan the index stands for.
Answer scanned(const std::vector<DirectoryEntry>& entries, std::string_view wanted,
               NameEncoding names) {
    if (const std::optional<Answer> named = scannedName(entries, wanted, false))
        return *named;
    if (names == NameEncoding::Joliet)
        return scannedName(entries, wanted, true).value_or(Answer{});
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
    "notes.txt", "NOTES.TXT", "notes.txt", "Notes.txt",    "b",       "B",       "a",   "Makefile.",
    "makefile.", "Straße",    "STRAßE",    "ΑΒΓ",          "αβγ",     "Файл",    "ÉTÉ", "Ĳssel",
    "ĳSSEL",     "z",         "Ÿ",         "\xEF\xBF\xBD", "x.txt",   "x.txt.",  "F\\", "F.\\",
    "q..",       "Y.\\",      "solo.TXT",  "p.txt",        "p.txt;1", "q.txt;1", "r;2", "v.txt;2",
    "v.txt;1",   "m.;1",      "D;1\\",     "e;\\"};

TEST(FolderListing, WithJolietNamesFindsWhatTheScanFinds) {
    const std::vector<DirectoryEntry> entries = entriesNamed(kNames);
    const FolderListing listing(entries, NameEncoding::Joliet);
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
    // Names ending in ";" and digits are their own; a version drops only where no entry has the
    // name asked for.
    const std::vector<std::pair<std::string, Answer>> versionCases = {
        {"p.txt", {27}},       {"p.txt;1", {28}}, {"q.txt;1", {29}}, {"r;2", {30}},
        {"q.txt", {29, true}}, {"r", {30, true}}, {"r.", {}},        {"Q.TXT", {}},
        {"v.txt", {31, true}}, {"v.txt;1", {32}}, {"v.txt;3", {}},   {"m", {33, true}},
        {"m.", {33, true}},    {"D", {34, true}}, {"D.", {}},        {"e;", {35}},
        {"e", {35, true}},
    };
    for (const auto& table : {cases, versionCases}) {
        for (const auto& [wanted, expected] : table) {
            EXPECT_EQ(indexed(listing, wanted), expected) << wanted;
            EXPECT_EQ(scanned(entries, wanted, NameEncoding::Joliet), expected)
                << wanted << " (the scan)";
        }
    }
    // Every name, without its version and with the dot rule's dot, against the scan.
    for (const DirectoryEntry& entry : entries) {
        const std::string bare = discfs::withoutVersion(entry.name);
        for (const std::string& wanted : {entry.name, bare, bare + ".", bare + ";1"})
            EXPECT_EQ(indexed(listing, wanted), scanned(entries, wanted, NameEncoding::Joliet))
                << wanted;
    }
}

TEST(FolderListing, WithoutJolietNamesALooseKeyFindsTheOneNameThatHasIt) {
    const std::vector<DirectoryEntry> entries = entriesNamed(kNames);
    const FolderListing listing(entries, NameEncoding::Iso);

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
        EXPECT_EQ(scanned(entries, wanted, NameEncoding::Iso), expected) << wanted << " (the scan)";
    }
    // Every name and its case and dot variants, against the scan.
    for (const DirectoryEntry& entry : entries) {
        const std::string& name = entry.name;
        for (const std::string& wanted :
             {name, base::foldCase(name), base::asciiUpper(name), name + ".", name + ".."})
            EXPECT_EQ(indexed(listing, wanted), scanned(entries, wanted, NameEncoding::Iso))
                << wanted;
    }
}

TEST(FolderListing, AnEmptyFolderFindsNothing) {
    for (const NameEncoding names : {NameEncoding::Joliet, NameEncoding::Iso}) {
        const FolderListing listing({}, names);
        EXPECT_EQ(listing.find("a").entry, nullptr);
        EXPECT_EQ(listing.find("").entry, nullptr);
    }
}

} // namespace
