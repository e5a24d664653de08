#pragma once
// The control tool of the emulated recorder, for people: lists the drives, adds one, loads a
// blank disc or an image file as a closed disc, ejects, and shows a drive's state. Written
// discs taken out of a drive go onto the shelf (DiscShelf.h), from which they are loaded
// again, saved as image files or thrown away.

#include <ostream>
#include <string>
#include <vector>

namespace emu {

class EmulatorTool {
public:
    // Runs the command line `args` (without the program name); returns the exit status.
    int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static void printUsage(std::ostream& out);
};

} // namespace emu
