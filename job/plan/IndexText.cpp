/*
 * Formats the lines of the backup index text: `appendRowLine` for each plan row and
 * `appendHeaderLine` for the first line. Numbers go through `to_chars`, which uses no locale.
 * Fields are separated by TAB and each line ends with CR LF.
 */
#include "job/plan/IndexText.h"

#include "job/plan/Timestamp.h"

#include <charconv>

namespace job::indextext {

namespace {

void appendNumber(std::string& out, std::int64_t value) {
    // 24 characters hold any 64-bit value with its sign.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Empty numeric cells are held as 0.
void appendOptional(std::string& out, std::int64_t value) {
    // A zero value writes an empty cell, so 0 and empty read back the same.
    if (value != 0)
        appendNumber(out, value);
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

void appendRowLine(std::string& out, const PlanRow& row) {
    // The flag is written as one character: '0' plus its value, so 2 gives "2".
    out += static_cast<char>('0' + static_cast<int>(row.flag));
    out += '\t';
    row.name.appendTo(out);
    out += '\t';
    out += row.originName;
    out += '\t';
    appendNumber(out, row.size);
    out += '\t';
    // The type is written the same way as the flag.
    out += static_cast<char>('0' + static_cast<int>(row.type));
    out += '\t';
    timestamp::appendText(out, row.modified);
    out += '\t';
    appendOptional(out, row.splitNo);
    out += '\t';
    appendOptional(out, row.startPos);
    out += '\t';
    appendOptional(out, row.endPos);
    out += '\t';
    appendOptional(out, row.disc);
    out += kLineEnd;
}

void appendHeaderLine(std::string& out, const IndexHeaderRow& header) {
    out += kFormatTag;
    out += '\t';
    // Blanks at either end of the job name are dropped.
    out += trimmedBlanks(header.jobName);
    out += '\t';
    appendNumber(out, header.totalFileCount);
    out += '\t';
    appendNumber(out, header.totalBytes);
    // The fourth field is always written as 0.
    out += "\t0\t";
    timestamp::appendText(out, header.backupTime);
    out += '\t';
    appendNumber(out, header.splitSources);
    out += '\t';
    appendNumber(out, header.pieces);
    out += '\t';
    appendNumber(out, header.entries);
    out += '\t';
    appendNumber(out, header.discCount);
    out += kLineEnd;
}

} // namespace job::indextext
