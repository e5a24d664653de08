#pragma once
// The engine's own pending error (device errors are the device object's): set by the caller's
// thread and the engine's threads, taken and cleared by the caller.

#include <mutex>
#include <string>

namespace dw {

enum class EngineError : int {
    None = 0,
    NotPrepared = 1,
    CannotOpenFile = 2,
    CannotCreateFile = 3,
    Aborted = 4,
    // A file or folder of the imported session whose extent does not lie on the disc was left
    // out of the layout. Device errors (ASC x 256 + ASCQ with an ASC) never take this number.
    ImportLeftOut = 5,
};

struct PendingEngineError {
    EngineError error = EngineError::None;
    std::string path; // the file of errors 2 and 3; the layout path of the first left out of 5
};

class EngineErrors {
public:
    void set(EngineError error, std::string path = {});
    void set(PendingEngineError error);
    PendingEngineError take();
    void clear() { take(); }

private:
    mutable std::mutex mutex_;
    PendingEngineError pending_;
};

} // namespace dw
