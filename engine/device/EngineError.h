#pragma once
// The engine's own pending error (1 to 4) and the path that errors 2 and 3 name. It belongs to
// the image engine; the device object holds the drive's error (see DriveDevice).

#include <mutex>
#include <string>

namespace dw {

namespace engine_error {
inline constexpr int kNone = 0;
inline constexpr int kNotPrepared = 1;
inline constexpr int kCannotOpenFile = 2;
inline constexpr int kCannotCreateFile = 3;
inline constexpr int kAborted = 4;
} // namespace engine_error

class EngineError {
public:
    struct Taken {
        int number = engine_error::kNone;
        std::string path;
    };

    void set(int number, std::string path = {});
    // Returns the error and clears it.
    Taken take();
    int peek() const;
    void clear();

private:
    mutable std::mutex mutex_;
    int number_ = engine_error::kNone;
    std::string path_;
};

} // namespace dw
