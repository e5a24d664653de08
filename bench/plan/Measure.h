#pragma once
// Runs one measurement in a child process, so each reports its own peak memory.

#include <functional>
#include <string>

namespace bench {

struct Measurement {
    bool ok = false;
    double seconds = 0; // wall time of the measured part, as the child reports it
    long peakKiB = 0;   // the child's peak resident memory
    std::string note;   // what the child says about its result
};

// `work` returns the seconds it measured and fills a short note.
Measurement measureInChild(const std::function<double(std::string& note)>& work);

} // namespace bench
