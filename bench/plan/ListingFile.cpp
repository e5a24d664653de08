/*
 * Parses a listing into CollectedSources, one PlanRow per non-empty line, after checking each
 * field. A trailing separator on the name makes the row a folder. Names are checked component by
 * component against the disc index rules. Each file row gets a native source path built from the
 * same components. The first bad line stops the read with its number in the error, and out is
 * reset first, so it then holds only the rows before that line.
 */
#include "ListingFile.h"

#include "job/plan/DiscPath.h"

#include <charconv>
#include <vector>

namespace bench {

namespace {

// Keeps empty fields: "a", TAB, TAB, "b" gives three fields with an empty middle one, and a line
// without a TAB gives one field.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return out;
        line.remove_prefix(tab + 1);
    }
}

template <typename T>
bool number(std::string_view text, T& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a numeric prefix, so the end-pointer test rejects text such as "12x".
    // Empty text is refused, and a leading minus parses for signed types.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// "a\b\c" as the native path "/a/b/c", built from its components.
std::string nativeOf(std::string_view name) {
    std::string path;
    std::string_view rest = job::discpath::withoutTrailingSeparator(name);
    while (!rest.empty()) {
        const std::size_t cut = rest.find(job::discpath::kSeparator);
        path += '/';
        path += rest.substr(0, cut);
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return path;
}

bool validName(std::string_view name) {
    std::string_view rest = job::discpath::withoutTrailingSeparator(name);
    if (rest.empty())
        return false;
    while (!rest.empty()) {
        const std::size_t cut = rest.find(job::discpath::kSeparator);
        const std::string_view component = rest.substr(0, cut);
        // A doubled or leading separator leaves an empty component, which is refused like a name
        // the index cannot hold.
        if (component.empty() || !job::discpath::isIndexableName(component))
            return false;
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return true;
}

} // namespace

bool readListing(std::istream& in, job::CollectedSources& out, std::string& error) {
    out = job::CollectedSources{};
    std::string line;
    long lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Drops the carriage return of a CRLF line end before the empty test, so a line holding
        // only CRLF is skipped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string_view> f = fields(line);
        const auto fail = [&](const char* why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (f.size() != 4)
            return fail("four TAB-separated fields expected");
        if (f[0] != "1" && f[0] != "2")
            return fail("flag must be 1 or 2");
        if (!validName(f[1]))
            return fail("name cannot stand in the index");
        job::PlanRow row;
        row.flag = f[0] == "1" ? job::RowFlag::TopLevel : job::RowFlag::Nested;
        row.name = f[1];
        if (!number(f[2], row.size) || row.size < 0)
            return fail("size must be a byte count");
        // An empty date is allowed; otherwise exactly 14 characters must parse whole as a number.
        if (!f[3].empty() && (f[3].size() != 14 || !number(f[3], row.modified)))
            return fail("modified date must be yyyymmddhhmmss");
        if (f[1].ends_with(job::discpath::kSeparator)) {
            row.type = job::PlanRowType::Folder;
            // A folder's size becomes 0 whatever the listing says, and only file sizes add to
            // totalBytes.
            row.size = 0;
        } else {
            row.type = job::PlanRowType::File;
            row.sourcePath = nativeOf(f[1]);
            out.totalBytes += row.size;
        }
        out.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace bench
