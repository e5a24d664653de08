#pragma once
// The speed choices of the device settings (SpeedIndex): positions 0 to 3 are "Max.", "High",
// "Medium" and "Low"; from 4 on fixed multiples in steps of 2, highest first: 52x to 2x in the
// CD lists (positions 4 to 29), 20x to 2x in the DVD lists (positions 4 to 13).

#include <QStringList>

namespace drives {

enum class SpeedKind { Cd, Dvd };

inline constexpr int kSpeedMax = 0;
inline constexpr int kSpeedHigh = 1;
inline constexpr int kSpeedMedium = 2;
inline constexpr int kSpeedLow = 3;
inline constexpr int kFirstFixedSpeed = 4;

// The entries of a speed list in their positions.
QStringList speedListEntries(SpeedKind kind);

// The multiple a fixed position stands for (52 at CD position 4, 20 at DVD position 4, ...).
int fixedSpeedMultiple(SpeedKind kind, int index);

} // namespace drives
