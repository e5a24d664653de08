#pragma once
// How the names recorded on a disc answer to the names the programs look for, and how they are
// shown. A name answers to the very name it was recorded under, letter case and trailing dots
// included; a file's also to that name without the "." that writers give a file name that has
// none (ISO 9660 asks for it, the engine's Joliet names carry it too).
//
// Joliet names are kept as recorded, a ";" and digits at their end included: a name of Linux
// may end so ("q.txt;1", "r;2"), and the engine writes it as it is. Only when no entry answers
// to a name so does an entry recorded with a version suffix (";1", as some writers record
// Joliet names) answer to it without that suffix, and such a find counts as loose. Where Joliet
// names stand, two names that differ in letter case, trailing dots or a version are two entries
// and each is found by its own name.
//
// On a disc without Joliet names (plain or long ISO 9660 names, often upper case) the version
// is dropped as a name is read, and a name also answers to a looser key, letter case folded and
// trailing dots dropped, as desktop readers compare names.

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

// The key of every looser find, on any disc: the loose key of `name` without its version
// suffix. A name found by a looser rule than its own may be the entry of another name with
// the same key.
std::string lookAlikeKey(std::string_view name);

} // namespace discfs
