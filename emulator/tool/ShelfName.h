#pragma once
// Names of the discs on the emulator's shelf: the disc's volume label and the minute it was
// taken out ("Backup #1 2026-12-15 01.23"). A name is a folder name in the shelf, and the
// label comes from the disc, so it is made safe before it becomes part of a path.

#include <ctime>
#include <string>
#include <string_view>

namespace emu {

// The label as a name part: no "/", no control characters, no leading "." or "-", valid
// UTF-8, at most 64 bytes; "Unlabelled disc" when nothing is left.
std::string shelfLabel(std::string_view label);

// "LABEL YYYY-MM-DD HH.MM" in local time; `repeat` > 1 adds " (repeat)" for a name taken.
std::string shelfName(std::string_view label, std::time_t takenOut, int repeat = 1);

// True when `name` may name a disc on the shelf: one path component of our own making.
bool isShelfName(std::string_view name);

} // namespace emu
