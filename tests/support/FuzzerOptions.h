#pragma once
// The sanitizer and Qt defaults for a libFuzzer target; include it from the target's one source
// file (ASAN_OPTIONS and QT_ENABLE_REGEXP_JIT set by hand still hold).

#include <cstdlib>

// Freed memory stays in a quarantine of 64 MiB instead of 256 MiB: one run frees far less than
// that, so a use after free within a run is still caught, and memory that comes back while it
// is still in the caches and mapped makes the runs of the larger harnesses several times faster.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64";
}

namespace {

// Qt's regular expressions without PCRE's JIT: the MIME look-up of a file type compiles new
// expressions for every name and matches each once, which the interpreter does in a fraction of
// the time the JIT takes to compile them.
[[maybe_unused]] const bool kRegexJitOff = setenv("QT_ENABLE_REGEXP_JIT", "0", 0) == 0;

} // namespace
