#pragma once
// A listing file: the collected entries of a job, one a line, TAB-separated:
//   Flag  Name  Size  Modified
// Flag "1" (top-level) or "2"; Name relative to the job with "\" separators and a trailing
// "\" for folders; Size in bytes (0 for folders); Modified "yyyymmddhhmmss" or empty.

#include "job/plan/CollectedSources.h"

#include <istream>
#include <string>

namespace bench {

// False with `error` naming the line when the listing cannot be read.
bool readListing(std::istream& in, job::CollectedSources& out, std::string& error);

} // namespace bench
