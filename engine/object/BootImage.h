#pragma once
// The El Torito boot image file chosen for the next image: its path and the size measured when
// it was set.

#include <cstdint>
#include <string>

namespace dw {

class BootImage {
public:
    // Keeps `path` when it names a readable regular file of one of the accepted sizes (a
    // no-emulation sector or a 1.2, 1.44 or 2.88 MB floppy); otherwise clears the setting.
    bool set(const std::string& path);
    void clear();

    bool isSet() const { return !path_.empty(); }
    const std::string& path() const { return path_; } // "" when none
    std::uint64_t size() const { return size_; }

    static bool isAcceptedSize(std::uint64_t bytes);

private:
    std::string path_;
    std::uint64_t size_ = 0;
};

} // namespace dw
