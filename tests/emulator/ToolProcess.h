#pragma once
// Runs the emulator's control tool as a process, through the shell so that a test can give it
// an environment of its own (`env NAME=VALUE`), and returns what it printed on either stream,
// followed by "[exit N]" when it failed.

#include <cstdio>
#include <string>

namespace emutest {

// Runs a shell command line; what it printed on standard output, then "[exit N]" when it failed.
inline std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    if (status != 0)
        output += "[exit " + std::to_string(status) + "]";
    return output;
}

inline std::string runTool(const std::string& arguments, const std::string& environment = {}) {
    return runCommand((environment.empty() ? "" : "env " + environment + ' ') +
                      std::string(EMULATOR_TOOL) + ' ' + arguments + " 2>&1");
}

} // namespace emutest
