#pragma once
// The message of a pending engine error number.

#include <string>
#include <string_view>

namespace dw {

// `path` names the file of errors 2 and 3, or the entry of error 5 ("" when unknown); it is
// cut to 256 bytes.
std::string engineErrorText(int number, std::string_view path);

} // namespace dw
