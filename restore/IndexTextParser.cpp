#include "restore/IndexTextParser.h"

namespace restore {

bool IndexTextParser::feed(std::span<const char> bytes) {
    if (overLimit_)
        return false;
    bytes_ += static_cast<std::int64_t>(bytes.size());
    if (bytes_ > limits_.textBytes) {
        overLimit_ = true;
        return false;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n')
            continue;
        partial_.append(bytes.data() + start, static_cast<qsizetype>(i - start));
        takeLine(std::exchange(partial_, {}));
        if (overLimit_)
            return false;
        start = i + 1;
    }
    partial_.append(bytes.data() + start, static_cast<qsizetype>(bytes.size() - start));
    if (partial_.size() > limits_.lineBytes + 1) // a CR may yet be dropped
        overLimit_ = true;
    return !overLimit_;
}

void IndexTextParser::takeLine(QByteArray bytes) {
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > limits_.lineBytes || lines_ >= limits_.lines) {
        overLimit_ = true;
        return;
    }
    QString line = QString::fromUtf8(bytes);
    widest_ = std::max(widest_, static_cast<int>(line.count(u'\t')) + 1);
    ++lines_;
    if (held_)
        give(*held_);
    held_ = std::move(line);
}

void IndexTextParser::give(const QString& line) {
    if (given_ == 0)
        content_.takeHeader(line);
    else
        content_.takeEntry(line);
    sink_(line);
    ++given_;
}

bool IndexTextParser::finish() {
    if (!overLimit_)
        takeLine(std::exchange(partial_, {}));
    if (overLimit_ || lines_ < 2 || widest_ != kIndexFieldCount)
        return false;
    // The line break after the last entry leaves an empty last line (its first field empty).
    if (held_ && !held_->isEmpty() && !held_->startsWith(u'\t'))
        give(*held_);
    held_.reset();
    return content_.finish();
}

} // namespace restore
