# Whether the engine library holds the test-only source-fault seam, which can write into a
# source file: a library built with it names its variable DISCWRIGHT_TEST_SOURCE_FAULTS, one
# built without it has no trace of the name.
#
#   cmake -DLIBRARY=<libdiscwright.so> -DSEAM=ON|OFF -P CheckSourceFaultSeam.cmake
#
# Fails when the library holds the seam and SEAM is off (what scripts/run ships), or lacks it
# and SEAM is on (a test build, whose end-to-end tests need it).
if(NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "no engine library at \"${LIBRARY}\"")
endif()
file(STRINGS "${LIBRARY}" named REGEX "DISCWRIGHT_TEST_SOURCE_FAULTS" LIMIT_COUNT 1)
if(SEAM AND NOT named)
  message(FATAL_ERROR "${LIBRARY} lacks the source-fault seam this build is configured with")
elseif(NOT SEAM AND named)
  message(FATAL_ERROR "${LIBRARY} holds the test-only source-fault seam "
                      "(DISCWRIGHT_TEST_SOURCE_FAULTS): it must not be shipped")
endif()
