#pragma once
// On-disk format of the emulated recorder, readable without the engine (the disc reader of
// discfs reads emulated discs written by another process).
//
// The folder that DISCWRIGHT_EMULATOR names holds one sub-folder per drive (the control tool
// names them "drive-" and the letter; any name is accepted), and the control tool's shelf
// "shelf": one folder per disc taken out of a drive, holding that disc's medium.state and
// medium.img as below (no drive.conf, so it is no drive). A drive folder holds:
//
//   drive.conf     the drive's configuration (DriveConfig): a first line
//                  "discwright-emulated-drive-config 1", then "letter X" (C to Z), "model NAME"
//                  (a DriveModel catalogue name) and optionally "address HA TARGET LUN".
//   drive.state    the drive's changing state (DriveState), first line
//                  "discwright-emulated-drive 1"; absent for a new drive.
//   medium.state   the disc in the drive (MediumState); absent when the drive is empty.
//   medium.img     the disc's sectors: sector n at byte offset n x 2048. Sectors never written
//                  are holes and read as zeros. On a random-access disc (DVD-RAM, formatted
//                  DVD+RW, restricted-overwrite DVD-RW) the file's length, rounded up to whole
//                  sectors, is where its content ends.
//   out-N.state, out-N.img
//                  discs the changer has put out (N counts from 1).
//   commands.log   the drive's own command log while logging is on.
//   lock           locked with flock(LOCK_EX) while a command or a control operation runs;
//                  a reader takes it (LOCK_SH is enough) while it reads the two medium files,
//                  which the drive may rewrite in place.
//                  Its first 8 bytes (little-endian) count the changes of the drive's files:
//                  every writer adds 1 before it lets the lock go, so a process that finds the
//                  count unchanged knows its copy of the state (and its open image) is current.
//
// medium.state is text, one "key value..." line each, numbers in decimal:
//
//   discwright-emulated-medium 1
//   kind K              cd-rom, cd-r, cd-rw, dvd-rom, dvd-r, dvd-rw, dvd+r, dvd+r-dl, dvd+rw,
//                       dvd-ram
//   capacity N          writable sectors of the disc (a pressed disc: its size)
//   formatted 0|1       DVD+RW formatted; DVD-RW in restricted-overwrite mode
//   closed-sessions N   sessions closed so far
//   finalized 0|1       no further session can be added
//   track NUMBER SESSION START RESERVED RECORDED CLOSED
//                       one line per track in ascending order (sequential and pressed discs
//                       only): first sector, sectors reserved (0 when not reserved), sectors
//                       written from START, and 1 when the track is closed.
//
// The data of session s is the union of the RECORDED sectors of its tracks; a reader of the
// last session of a sequential disc takes the START of the first track of the highest session
// that holds data. A random-access disc holds one session from sector 0.

#include <string_view>

namespace emu::format {

inline constexpr std::string_view kDriveConfigFile = "drive.conf";
inline constexpr std::string_view kDriveStateFile = "drive.state";
inline constexpr std::string_view kMediumStateFile = "medium.state";
inline constexpr std::string_view kMediumImageFile = "medium.img";
inline constexpr std::string_view kCommandLogFile = "commands.log";
inline constexpr std::string_view kLockFile = "lock";
inline constexpr std::string_view kDriveFolderPrefix = "drive-";
inline constexpr std::size_t kSectorSize = 2048;

} // namespace emu::format
