#pragma once
// Runs a program with an argument list (no shell) and captures its standard output.

#include <string>
#include <vector>

namespace jobtest {

struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

ProgramResult runProgram(const std::vector<std::string>& argv);

// True when `program` can be found on the PATH.
bool haveProgram(const std::string& program);

} // namespace jobtest
