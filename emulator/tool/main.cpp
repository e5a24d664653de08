/*
 * Runs the emulator tool on the arguments after the program name.
 */
#include "emulator/tool/EmulatorTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return emu::EmulatorTool().run(args, std::cout, std::cerr);
}
