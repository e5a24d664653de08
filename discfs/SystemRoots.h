#pragma once
// Where the kernel's device information lives; tests point these at a prepared tree.

#include <filesystem>

namespace discfs {

struct SystemRoots {
    std::filesystem::path sysfs = "/sys";
    std::filesystem::path dev = "/dev";
};

} // namespace discfs
