#pragma once
// A child process measured from the outside: wall time, processor time and peak resident
// memory.

#include <string>
#include <vector>

namespace bench {

struct Measurement {
    bool ok = false;
    double seconds = 0;
    double processorSeconds = 0; // user and system, its threads and the children it waited for
    double peakRssMiB = 0;
};

// Runs `argv` (argv[0] looked up on PATH, or a path) with its output discarded and waits for it.
Measurement runMeasured(const std::vector<std::string>& argv);

// The median of `values`.
double median(std::vector<double> values);

} // namespace bench
