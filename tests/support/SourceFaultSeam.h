#pragma once
// Whether this build's engine library reads DISCWRIGHT_TEST_SOURCE_FAULTS: only a build
// configured with SUITE_TEST_SEAMS (a Debug build, as scripts/test's) compiles that seam in.
// A test that fails or changes sources of the real library through the variable skips where
// the seam is missing.

namespace testsupport {

inline constexpr bool kSourceFaultSeam = SUITE_SOURCE_FAULT_SEAM != 0;
inline constexpr const char* kWithoutSourceFaultSeam =
    "the engine library of this build has no source-fault seam (configure with "
    "-DSUITE_TEST_SEAMS=ON)";

} // namespace testsupport
