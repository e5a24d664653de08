#pragma once
// How the names recorded on a disc answer to the names the programs look for, and how they are
// shown. A name answers to the very name it was recorded under (without its version ";1"),
// letter case and trailing dots included; a file's also to that name without the "." that
// writers give a file name that has none (ISO 9660 asks for it, the engine's Joliet names
// carry it too). On a disc without Joliet names (plain or long ISO 9660 names, often upper
// case) a name also answers to a looser key, letter case folded and trailing dots dropped, as
// desktop readers compare names; where Joliet names stand, two names that differ only there
// are two entries and each is found by its own name.

#include <string>
#include <string_view>

namespace discfs {

struct DirectoryEntry;

// The name a file looked for as `wanted` is recorded under by the dot rule: `wanted` followed
// by "."; "" when `wanted` is empty or holds a ".", which the rule leaves as it is.
std::string dotRuleName(std::string_view wanted);

// The name people see for an entry: a file's recorded name without the dot the dot rule gave
// it ("Makefile." shows as "Makefile"); any other name as it was recorded ("x.txt.", a folder
// "F.").
std::string_view shownName(const DirectoryEntry& entry);

// The key of the looser match: `name` without its trailing dots (its first character always
// kept), case folded. Two names of one folder with the same key are one name to desktop
// readers, which compare Joliet names so; the dot the dot rule adds is such a trailing dot.
std::string looseNameKey(std::string_view name);
// The same written into `out`, which a caller keying many names reuses.
void looseNameKey(std::string_view name, std::string& out);

} // namespace discfs
