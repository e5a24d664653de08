#pragma once
// The volume identifier of the next image, kept as narrow (UTF-8) and UTF-16 copies of at most
// 31 bytes and 31 units; it survives clearing the layout.

#include <cstddef>
#include <string>
#include <string_view>

namespace dw {

class VolumeId {
public:
    static constexpr std::size_t kMaxLength = 31; // the field holds 32 bytes with the terminator

    void set(std::string_view id);        // cut on a character boundary
    void setWide(std::u16string_view id); // cut without splitting a surrogate pair
    void clear();

    const std::string& narrow() const { return narrow_; }
    const std::u16string& wide() const { return wide_; }

    // Copies the narrow copy with its terminating zero (at most 32 bytes) into dest.
    char* copyNarrow(char* dest) const;

private:
    std::string narrow_;
    std::u16string wide_;
};

} // namespace dw
