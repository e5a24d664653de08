#pragma once
// The option string of a job file: 13 fields of 10 decimal digits, 130 characters,
// no separators. In field order: backup type, date-filter days, attribute boxes (one
// digit per box, then "000000"), disc type, finalize, erase rewritable, split file
// size (MB), split disc space (MB), skip error files, file system, backup index,
// split and span, restore-kit installer.

#include "job/JobOptions.h"

namespace job {

inline constexpr int kJobOptionStringLength = 130;
// A shorter string (from an older program) is padded with "0"; below this it is invalid.
inline constexpr int kJobOptionStringMinimum = 90;

// The string of the options. A day count below 0 has no ten-digit form and is
// written as 0 (no date filter), as is any count while the date box is unticked.
QString encodeJobOptionString(const JobOptions& options);

// The options of the 13 fields set from the string over `base` (the job name and the
// filter texts are not part of it). Out-of-range values take their replacements:
// backup type, file system and split and span other than 0 or 1 become 0; days
// outside 0 to 9999 become 0 (no date filter); a disc type other than 0 to 2 becomes
// 0; a split file size that is not an entry of its list becomes 20 MB, a disc space
// that is not an entry of its list 10 MB. The boxes are ticked when above 0.
JobOptions decodeJobOptionString(const QString& text, JobOptions base);

} // namespace job
