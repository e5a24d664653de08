#pragma once
// A test seam over the source files: chosen sources fail to open, or fail to read from a chosen
// byte offset on, whatever their permissions (tests run as root, where permissions stop no
// read), or are changed on disk by the read that reaches a chosen byte offset, so that the burn
// reads their start as it was and the rest as it became. Every other source is read as usual.
// The shared library of a test build (SUITE_TEST_SEAMS) builds it from the environment variable
// DISCWRIGHT_TEST_SOURCE_FAULTS, so that the programs' end-to-end tests can fail or change a
// source of a real burn at that step. It is a library of its own (discwright_source_faults),
// which a release build's shared library does not link: a change rule writes into the file,
// and no environment may make the shipped engine do that to a user's data.

#include "engine/image/SourceFiles.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

inline constexpr const char* kSourceFaultsVariable = "DISCWRIGHT_TEST_SOURCE_FAULTS";

struct SourceFault {
    std::string path;                  // the source path exactly as the layout holds it
    std::optional<std::uint64_t> from; // none: the source does not open; else reads fail here
    bool changesFile = false;          // with `from`: reads do not fail, the file changes there
};

class FaultInjectingSourceFiles : public SourceFiles {
public:
    // An open that fails reports EACCES, a read that fails EIO.
    static constexpr int kOpenError = 13;
    static constexpr int kReadError = 5;

    FaultInjectingSourceFiles(std::unique_ptr<SourceFiles> real, std::vector<SourceFault> faults);

    // One fault per line: "open PATH", "read OFFSET PATH" or "change OFFSET PATH" (the path is
    // the rest of the line, blanks included). Empty lines are ignored; nullopt when a line is
    // malformed.
    static std::optional<std::vector<SourceFault>> parse(std::string_view text);

    // `real` with the faults that DISCWRIGHT_TEST_SOURCE_FAULTS lists; `real` itself when the
    // variable is unset or empty, or its list is malformed (the test that set it then sees its
    // faults missing).
    static std::unique_ptr<SourceFiles> fromEnvironment(std::unique_ptr<SourceFiles> real);

    // What a change fault does to its file, through a descriptor of its own: the first and the
    // last byte each replaced by its bitwise inverse (the one byte of a one-byte file once), so
    // the size stays and both ends differ. 0, or the errno of the step that failed.
    static int changeFile(const std::string& path);

    // A change fault's file is changed once, by the first read of any open of it whose bytes
    // reach the fault's offset, before that read; a read that meets a change under way waits
    // for it. When the change fails, that read fails with its errno instead.
    std::unique_ptr<SourceFile> open(const std::string& path, int& systemError) override;

private:
    std::unique_ptr<SourceFiles> real_;
    std::vector<SourceFault> faults_;
    std::unique_ptr<std::once_flag[]> changes_; // one per fault, for its change
};

} // namespace dw
