#pragma once
// The paced burn benchmark: the image benchmark's small-file tree, read cold where the machine
// allows, burnt through the engine library with the default cache to an emulated recorder that
// writes at its real speed (16x DVD, or the CD recorder's highest speed). It reports whether
// the drive buffer ever ran empty after the start (the drive's underrun count), the lowest
// fill the engine read from the drive, and the burn time against the disc's ideal time.

#include <string>

namespace bench {

enum class PacedDisc { Dvd, Cd };

// Runs once in `work` (the tree under work/tree, the emulator under work/paced-emulator); the
// exit code: 0 when the buffer never ran empty, 3 when it did, 1 when the burn failed.
int runPaced(const std::string& work, PacedDisc disc);

} // namespace bench
