#include "restore/IndexTextParser.h"

#include <cstring>
#include <functional>
#include <utility>

namespace restore {

namespace {

// True when `view` lies in the memory of `array`.
bool liesIn(QByteArrayView view, const QByteArray& array) {
    const std::less_equal<const char*> notAfter;
    return notAfter(array.constData(), view.data()) &&
           notAfter(view.data() + view.size(), array.constData() + array.size());
}

} // namespace

bool IndexTextParser::feed(std::span<const char> bytes) {
    const bool fed = takeLines(bytes);
    // The last line may lie in the bytes given, which are not kept.
    if (holding_ && !liesIn(held_, heldCopy_)) {
        heldCopy_.resize(0);
        heldCopy_.append(held_);
        held_ = heldCopy_;
    }
    return fed;
}

bool IndexTextParser::takeLines(std::span<const char> bytes) {
    if (overLimit_)
        return false;
    bytes_ += static_cast<std::int64_t>(bytes.size());
    if (bytes_ > limits_.textBytes) {
        overLimit_ = true;
        return false;
    }
    const char* start = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    while (start < end) {
        const auto* lineEnd = static_cast<const char*>(
            std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        if (lineEnd == nullptr)
            break;
        // A line within these bytes is read where it is; only one begun before is gathered.
        if (partial_.isEmpty()) {
            takeLine(QByteArrayView(start, lineEnd));
        } else {
            partial_.append(start, lineEnd - start);
            takeLine(partial_);
            holdPartial();
        }
        if (overLimit_ || content_.refused())
            return false;
        start = lineEnd + 1;
    }
    partial_.append(start, end - start);
    if (partial_.size() > limits_.lineBytes + 1) // a CR may yet be dropped
        overLimit_ = true;
    return !overLimit_;
}

void IndexTextParser::takeLine(QByteArrayView bytes) {
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > limits_.lineBytes || lines_ >= limits_.lines) {
        overLimit_ = true;
        return;
    }
    // Each line was once decoded on its own, which drops a byte order mark before it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    ++lines_;
    if (holding_)
        give(held_);
    held_ = bytes;
    holding_ = true;
}

void IndexTextParser::holdPartial() {
    // The line held may be the one gathered: it stays where it is, the gathering goes on in
    // the memory of the line held before.
    if (holding_ && liesIn(held_, partial_))
        std::swap(partial_, heldCopy_);
    partial_.resize(0);
}

void IndexTextParser::give(QByteArrayView line) {
    // The line is split once for the widest line and the content check.
    const IndexLineBytes fields = splitIndexLine(line);
    widest_ = std::max(widest_, fields.count);
    if (given_ == 0)
        content_.takeHeader(line, fields);
    else
        content_.takeEntry(fields);
    if (byteSink_) {
        byteSink_(line, fields);
    } else if (textSink_) {
        // UTF-8 never takes fewer bytes than UTF-16 takes characters.
        line_.resize(line.size());
        const QChar* const end = decoder_.appendToBuffer(line_.data(), line);
        line_.resize(end - line_.constData());
        textSink_(line_);
    }
    ++given_;
}

bool IndexTextParser::finish() {
    if (!overLimit_) {
        takeLine(partial_);
        holdPartial();
    }
    // The last line counts for the widest line also when it is dropped.
    if (holding_)
        widest_ = std::max(widest_, static_cast<int>(held_.count('\t')) + 1);
    if (overLimit_ || lines_ < 2 || widest_ != kIndexFieldCount)
        return false;
    // The line break after the last entry leaves an empty last line (its first field empty).
    if (holding_ && !held_.isEmpty() && !held_.startsWith('\t'))
        give(held_);
    holding_ = false;
    held_ = {};
    heldCopy_.clear();
    partial_.clear();
    return content_.finish();
}

} // namespace restore
