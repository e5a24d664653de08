# Building what scripts/run builds, the `programs` target, makes the restore kit's installer
# that a backup puts onto its first disc: among the commands Ninja runs for that target is the
# one that writes the installer's file.
#   cmake -DNINJA=<ninja> -DBUILD_DIR=<build folder> -DINSTALLER=<installer file> -P <this file>
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands programs
                OUTPUT_VARIABLE commands ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja cannot list the commands of `programs`: ${errors}")
endif()
string(FIND "${commands}" " ${INSTALLER} " at)
if(at EQUAL -1)
  message(FATAL_ERROR "building `programs` does not make ${INSTALLER}")
endif()
message(STATUS "building `programs` makes ${INSTALLER}")
