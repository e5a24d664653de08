#pragma once
// The symbols a shared library defines in its dynamic symbol table, read from the file itself.

#include <string>
#include <vector>

namespace testing_support {

// Defined, named entries of the .dynsym section of a 64-bit ELF file; empty when unreadable.
std::vector<std::string> definedDynamicSymbols(const std::string& path);

} // namespace testing_support
