#pragma once
// A test seam over the source files: chosen sources fail to open, or fail to read from a chosen
// byte offset on, whatever their permissions (tests run as root, where permissions stop no
// read). Every other source is read as usual. The shared library builds it from the environment
// variable DISCWRIGHT_TEST_SOURCE_FAULTS, so that the programs' end-to-end tests can fail a
// source of a real burn.

#include "engine/image/SourceFiles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct SourceFault {
    std::string path;                  // the source path exactly as the layout holds it
    std::optional<std::uint64_t> from; // none: the source does not open; else reads fail here
};

class FaultInjectingSourceFiles : public SourceFiles {
public:
    // An open that fails reports EACCES, a read that fails EIO.
    static constexpr int kOpenError = 13;
    static constexpr int kReadError = 5;

    FaultInjectingSourceFiles(std::unique_ptr<SourceFiles> real, std::vector<SourceFault> faults)
        : real_(std::move(real)), faults_(std::move(faults)) {}

    // One fault per line: "open PATH" or "read OFFSET PATH" (the path is the rest of the line,
    // blanks included). Empty lines are ignored; nullopt when a line is malformed.
    static std::optional<std::vector<SourceFault>> parse(std::string_view text);

    std::unique_ptr<SourceFile> open(const std::string& path, int& systemError) override;

private:
    std::unique_ptr<SourceFiles> real_;
    std::vector<SourceFault> faults_;
};

} // namespace dw
