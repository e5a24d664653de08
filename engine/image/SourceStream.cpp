#include "engine/image/SourceStream.h"

#include "engine/image/ByteFields.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dw {

void SourceStream::begin(const std::string& path, std::uint64_t offset, std::uint64_t size) {
    path_ = path;
    file_.reset();
    opened_ = false;
    skipped_ = false;
    offset_ = offset;
    size_ = size;
    total_ = bytes::sectorsFor(size) * bytes::kSectorBytes;
    done_ = 0;
}

bool SourceStream::write(std::uint8_t* out, std::size_t length) {
    const std::size_t data =
        done_ < size_ ? static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - done_))
                      : 0;
    std::size_t read = 0;
    if (data > 0 && !skipped_ && !path_.empty()) {
        if (!opened_) {
            opened_ = true;
            int error = 0;
            file_ = files_.open(path_, error);
            if (!file_ && !skipAfter(error))
                return false;
        }
        if (file_) {
            const SourceFile::ReadResult result = file_->read(out, data, offset_ + done_);
            read = result.bytes;
            // A read error, or an end before the planned size: the rest would not be the data
            // the directory records promise.
            if (read < data && !skipAfter(result.error != 0 ? result.error : ENODATA))
                return false;
        }
    }
    std::memset(out + read, 0, length - read);
    done_ += length;
    if (done_ >= total_)
        file_.reset();
    return true;
}

bool SourceStream::skipAfter(int systemError) {
    file_.reset();
    if (!errors_.skipUnreadable(path_, systemError))
        return false;
    skipped_ = true;
    return true;
}

} // namespace dw
