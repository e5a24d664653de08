#include "engine/image/SourceStream.h"

#include "engine/image/ByteFields.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dw {

void SourceStream::begin(const std::string& path, std::uint64_t offset, std::uint64_t size,
                         const SourceReadAhead::Outcome* readAhead) {
    path_ = path;
    file_.reset();
    readAhead_ = readAhead;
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
            if (!openSource(error) && !skipAfter(error))
                return false;
        }
        if (!skipped_) {
            const SourceFile::ReadResult result = readNext(out, data);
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

bool SourceStream::openSource(int& systemError) {
    if (readAhead_ != nullptr) {
        systemError = readAhead_->openError;
        return readAhead_->opened;
    }
    file_ = files_.open(path_, systemError);
    return file_ != nullptr;
}

// What was read ahead is the file from `offset_` on, read whole in one go: a piece of it ends
// where that read ended, with the error that ended it.
SourceFile::ReadResult SourceStream::readNext(std::uint8_t* out, std::size_t length) {
    if (readAhead_ == nullptr)
        return file_->read(out, length, offset_ + done_);
    SourceFile::ReadResult result;
    const std::size_t position = static_cast<std::size_t>(done_);
    if (readAhead_->bytes > position)
        result.bytes = std::min(length, readAhead_->bytes - position);
    std::memcpy(out, readAhead_->out + position, result.bytes);
    if (result.bytes < length)
        result.error = readAhead_->readError;
    return result;
}

bool SourceStream::skipAfter(int systemError) {
    file_.reset();
    if (!errors_.skipUnreadable(path_, systemError))
        return false;
    skipped_ = true;
    return true;
}

} // namespace dw
