#pragma once
// The command log's name of each operation code, padded with blanks to 22 characters; codes
// the engine does not know have an empty name.

#include <cstdint>
#include <string_view>

namespace dw {

std::string_view commandName(std::uint8_t opcode);

} // namespace dw
