#pragma once
// Reads index text back into its fields, as an independent check of the writer.

#include <string>
#include <vector>

namespace jobtest {

// The lines of an index text split into fields; empty when a line is not ten TAB-separated
// fields ended by CR LF.
std::vector<std::vector<std::string>> parseIndexText(const std::string& text, std::string& error);

} // namespace jobtest
