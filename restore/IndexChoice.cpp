/*
 * Builds the chooser's rows from the found index files and opens the chosen one. Each id is split
 * into a job name, a time key and a type letter. The rows are sorted by time key so the newest
 * comes last. Opening goes through the supplied read function. A flag keeps one open from starting
 * while another is still running.
 */
#include "restore/IndexChoice.h"

#include "core/program/FlagGuard.h"
#include "core/texts/DateTexts.h"

#include <algorithm>

namespace restore {

namespace {

// An id ends in "(" + yyyy-mm-dd-hh-nn + "-" + type letter + ")": 20 characters.
constexpr qsizetype kStampPartLength = 20;

} // namespace

QString formatIndexTime(const QString& key) {
    // A key shorter than "yyyy-mm-dd-hh-nn" cannot hold every field, so it gives empty text.
    if (key.size() < 16)
        return {};
    // Year, month, day, hours and minutes at their places in "yyyy-mm-dd-hh-nn".
    const QString stamp = key.mid(0, 4) + key.mid(5, 2) + key.mid(8, 2) + key.mid(11, 2) +
                          key.mid(14, 2) + QStringLiteral("00");
    // The stamp passed on is yyyymmddhhnn followed by zero seconds, 14 digits in all.
    return core::fileDateText(stamp);
}

IndexChoiceRow makeIndexChoiceRow(const job::FoundIndex& found) {
    IndexChoiceRow row;
    const QString id = QString::fromStdString(found.id);
    row.drive = QChar::fromLatin1(found.letter) + QStringLiteral(":");
    // For an id shorter than 20 characters the count is clamped to 0, which gives an empty job
    // name rather than a negative length.
    row.jobName = id.left(std::max<qsizetype>(0, id.size() - kStampPartLength)).trimmed();
    const QString stampPart = id.right(kStampPartLength);
    const qsizetype open = stampPart.indexOf(u'(');
    // The key is the 16 characters after "(" within the last 20. With no "(" the key stays empty,
    // and it then sorts before every dated row.
    row.timeKey = open < 0 ? QString() : stampPart.mid(open + 1, 16);
    row.time = formatIndexTime(row.timeKey);
    // The type letter is the second-to-last character, just before ")". Any letter other than D
    // counts as Full.
    row.type = id.size() >= 2 && id[id.size() - 2] == u'D' ? QStringLiteral("Differential")
                                                           : QStringLiteral("Full");
    row.found = found;
    return row;
}

IndexChoice::IndexChoice(const std::vector<job::FoundIndex>& found,
                         std::function<void(const job::FoundIndex& index)> readIndex)
    : readIndex_(std::move(readIndex)) {
    rows_.reserve(found.size());
    for (const job::FoundIndex& record : found)
        rows_.push_back(makeIndexChoiceRow(record));
    // The time key sorts as text by time; equal keys keep the order they were found in.
    std::stable_sort(
        rows_.begin(), rows_.end(),
        [](const IndexChoiceRow& a, const IndexChoiceRow& b) { return a.timeKey < b.timeKey; });
}

QString IndexChoice::loadingText(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return QStringLiteral("Open backup index in drive (") +
           rows_[static_cast<std::size_t>(row)].drive + QStringLiteral(")...");
}

void IndexChoice::openSelectedIndex(int row) {
    // A call that arrives while an index is still being read is ignored, as is a row out of range.
    if (openingIndex_ || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // Held across the whole read, so openingIndex() reports true while readIndex_ runs.
    const core::FlagGuard opening(openingIndex_);
    readIndex_(rows_[static_cast<std::size_t>(row)].found);
}

} // namespace restore
