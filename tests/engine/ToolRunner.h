#pragma once
// Runs the independent image readers (isoinfo, bsdtar, 7z, xorriso, udfinfo, isovfy) as child
// processes with an argument list, never through a shell, and captures what they print.

#include <string>
#include <vector>

namespace testing_support {

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tool's full path on PATH, or "" when it is not installed.
std::string findTool(const std::string& name);

class ToolRunner {
public:
    // Captured output goes into files under `privateFolder`.
    explicit ToolRunner(std::string privateFolder) : folder_(std::move(privateFolder)) {}

    // Runs `argv` (argv[0] looked up on PATH) in `workDir`, with no input.
    ToolResult run(const std::vector<std::string>& argv, const std::string& workDir) const;

private:
    std::string folder_;
};

} // namespace testing_support
