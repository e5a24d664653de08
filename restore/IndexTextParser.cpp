#include "restore/IndexTextParser.h"

#include "restore/IndexEntryNames.h"

namespace restore {

namespace {

constexpr int kNameField = 1;
constexpr int kOriginNameField = 2;

QStringView field(QStringView line, int index) {
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.indexOf(u'\t', start);
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = line.indexOf(u'\t', start);
    return line.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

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
    if (lines_ == 0)
        headerTagged_ = field(line, 0).startsWith(u"VORKAN");
    ++lines_;
    if (held_)
        give(*held_);
    held_ = std::move(line);
}

void IndexTextParser::give(const QString& line) {
    // Line 1 is the header; every later line is an entry whose names become target paths.
    if (given_ > 0) {
        const QStringView origin = field(line, kOriginNameField);
        if (!IsRestorableIndexPath(field(line, kNameField)) ||
            (!origin.isEmpty() && !IsRestorableIndexPath(origin)))
            namesRestorable_ = false;
    }
    sink_(line);
    ++given_;
}

bool IndexTextParser::finish() {
    if (!overLimit_)
        takeLine(std::exchange(partial_, {}));
    if (overLimit_ || lines_ < 2 || widest_ != kIndexFieldCount)
        return false;
    // The line break after the last entry leaves an empty last line.
    if (held_ && !field(*held_, 0).isEmpty())
        give(*held_);
    held_.reset();
    return headerTagged_ && namesRestorable_;
}

} // namespace restore
