/*
 * Keeps the volume identifier as a narrow and a UTF-16 copy. Each setter cuts its own input to
 * kMaxLength and derives the other copy from that cut text, so both copies stay in step.
 */
#include "engine/object/VolumeId.h"

#include "base/Utf.h"

#include <cstring>

namespace dw {

void VolumeId::set(std::string_view id) {
    narrow_ = base::cutUtf8(id, kMaxLength);
    wide_ = base::utf8ToUtf16(narrow_);
}

void VolumeId::setWide(std::u16string_view id) {
    wide_ = base::cutUtf16(id, kMaxLength);
    // The converted text is cut again, because 31 UTF-16 units can need more than 31 UTF-8 bytes.
    narrow_ = base::cutUtf8(base::utf16ToUtf8(wide_), kMaxLength);
}

void VolumeId::clear() {
    narrow_.clear();
    wide_.clear();
}

char* VolumeId::copyNarrow(char* dest) const {
    if (dest != nullptr)
        std::memcpy(dest, narrow_.c_str(), narrow_.size() + 1);
    return dest;
}

} // namespace dw
