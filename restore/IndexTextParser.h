#pragma once
// The backup index text as the restore loads it: lines ended by LF (a CR before it dropped),
// fields separated by TAB, UTF-8. The text arrives in pieces and goes to the index table line
// by line as it was read (UTF-8), so only the table grows with the index; a sink that wants
// text gets each line decoded as QString::fromUtf8 reads it.
//
// The format check: ten fields in the widest line, more than one line (counted before an
// empty last line is dropped), and the header and entries as IndexContentCheck wants them.

#include "restore/IndexContentCheck.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>

namespace restore {

inline constexpr int kIndexFieldCount = 10;

// Limits of what is read at all, well beyond any index a backup writes (a plan holds at most
// a million entries, which take some 100 to 300 MiB of text): a longer text, a longer line or
// more lines are refused as a format error, so a damaged or hostile disc cannot exhaust the
// memory.
inline constexpr std::int64_t kMaxIndexTextBytes = std::int64_t{512} << 20;
inline constexpr std::int64_t kMaxIndexLineBytes = std::int64_t{1} << 20;
inline constexpr int kMaxIndexLines = 2'000'000;

struct IndexTextLimits {
    std::int64_t textBytes = kMaxIndexTextBytes;
    std::int64_t lineBytes = kMaxIndexLineBytes; // without its line break
    int lines = kMaxIndexLines;
};

class IndexTextParser {
public:
    using LineSink = std::function<void(QStringView line)>;
    // A line as read (UTF-8) with its fields, split once for the check and the sink.
    using ByteLineSink = std::function<void(QByteArrayView line, const IndexLineBytes& fields)>;

    explicit IndexTextParser(LineSink sink, IndexTextLimits limits = {})
        : textSink_(std::move(sink)), limits_(limits) {}
    explicit IndexTextParser(ByteLineSink sink, IndexTextLimits limits = {})
        : byteSink_(std::move(sink)), limits_(limits) {}

    // Takes the next bytes of the text. False once the text is beyond a limit or a line failed
    // the content check (the text is refused either way); what follows need not be fed, so a
    // hostile index costs no more than its lines up to the first bad one.
    bool feed(std::span<const char> bytes);

    // The text has ended: true when it passes the format check. Every line fed but a dropped
    // empty last one went to the sink (also when the check failed).
    bool finish();

    int linesGiven() const { return given_; }

private:
    bool takeLines(std::span<const char> bytes);
    void takeLine(QByteArrayView bytes);
    void holdPartial();
    void give(QByteArrayView line);

    LineSink textSink_;
    ByteLineSink byteSink_;
    IndexTextLimits limits_;
    QByteArray partial_; // the start of a line the next bytes end
    // The lines a text sink gets, decoded into a buffer kept from line to line.
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString line_;
    // The last complete line: it may yet be dropped. It lies in the bytes being fed, or in
    // heldCopy_ once they are done with.
    QByteArrayView held_;
    QByteArray heldCopy_;
    bool holding_ = false;
    std::int64_t bytes_ = 0;
    int lines_ = 0;
    int given_ = 0;
    int widest_ = 0;
    bool overLimit_ = false;
    IndexContentCheck content_;
};

} // namespace restore
