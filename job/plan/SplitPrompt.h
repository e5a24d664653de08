#pragma once
// The split-or-skip question about a file that cannot go onto one disc whole.

#include <cstdint>
#include <string>

namespace job {

// The answer codes of the prompt.
enum class SplitAnswer {
    SplitIt = 0, // also when the prompt is closed without a button
    SkipIt = 1,
    Stop = 2,
    SplitAll = 3,
};

struct SplitQuestion {
    std::string question;       // "The file '...' is larger than ..., it need to be split ..."
    std::string sourcePath;     // native path, for the file's icon
    std::int64_t size = 0;      // shown as a size text
    std::uint64_t modified = 0; // yyyymmddhhmmss, shown as a date
};

class SplitPrompt {
public:
    virtual ~SplitPrompt() = default;
    virtual SplitAnswer ask(const SplitQuestion& question) = 0;
};

} // namespace job
