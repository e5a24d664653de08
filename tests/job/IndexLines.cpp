/*
 * Splits index text into CR LF-ended lines and each line at its TABs, returning the fields of
 * every line. A line without CR LF, or with other than ten fields, sets `error` and returns
 * nothing. Empty text yields no lines and leaves `error` untouched.
 */
#include "IndexLines.h"

namespace jobtest {

std::vector<std::vector<std::string>> parseIndexText(const std::string& text, std::string& error) {
    std::vector<std::vector<std::string>> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            error = "line without CR LF at byte " + std::to_string(pos);
            return {};
        }
        std::vector<std::string> fields;
        std::size_t start = pos;
        for (;;) {
            const std::size_t tab = text.find('\t', start);
            // A TAB past `end` belongs to a later line, so this line's last field runs up to the
            // CR LF.
            if (tab == std::string::npos || tab > end) {
                fields.push_back(text.substr(start, end - start));
                break;
            }
            fields.push_back(text.substr(start, tab - start));
            start = tab + 1;
        }
        if (fields.size() != 10) {
            error = "line " + std::to_string(lines.size() + 1) + " has " +
                    std::to_string(fields.size()) + " fields";
            return {};
        }
        lines.push_back(std::move(fields));
        pos = end + 2;
    }
    return lines;
}

} // namespace jobtest
