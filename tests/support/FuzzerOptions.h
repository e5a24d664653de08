#pragma once
// The address sanitizer's defaults for a libFuzzer target; include it from the target's one
// source file (ASAN_OPTIONS still overrides them). Freed memory stays in a quarantine of 64 MiB
// instead of 256 MiB: one run frees far less than that, so a use after free within a run is
// still caught, and memory that comes back while it is still in the caches and mapped makes
// the runs of the larger harnesses several times faster.

extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64";
}
