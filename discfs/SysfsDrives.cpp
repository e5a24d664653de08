/*
 * Lists the machine's optical drives by walking the block class directory under the sysfs root. It
 * keeps only entries named "sr" plus digits whose device type attribute reads "5". For each one it
 * records the device node under the dev root, the vendor, model and revision attributes, and an
 * address parsed from the name its device link resolves to. The list is sorted by the number after
 * "sr".
 */
#include "SysfsDrives.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace discfs {

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string text) {
    const auto notBlank = [](unsigned char c) {
        return c != ' ' && c != '\n' && c != '\t';
    };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    return text;
}

// A missing or unreadable file gives an empty string, because getline then leaves the line empty.
// Only the first line is kept.
std::string readAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return trimmed(line);
}

// Accepts "sr" followed only by decimal digits: "sr0" gives 0, while "sr", "sr0a" and "sdb" give
// nothing.
std::optional<unsigned> srNumber(const std::string& name) {
    if (name.size() < 3 || name.compare(0, 2, "sr") != 0)
        return std::nullopt;
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), n);
    if (ec != std::errc{} || end != name.data() + name.size())
        return std::nullopt;
    return n;
}

} // namespace

std::string ScsiHostAddress::text() const {
    return std::to_string(host) + ':' + std::to_string(channel) + ':' + std::to_string(target) +
           ':' + std::to_string(lun);
}

std::optional<ScsiHostAddress> ScsiHostAddress::parse(const std::string& text) {
    unsigned values[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        // Each of the first three numbers must be followed by a colon and the last must end the
        // text. So "1:0:0:0" parses, while "1:0:0" and "1:0:0:0:" do not.
        if (ec != std::errc{} || (i < 3 && (next == end || *next != ':')) ||
            (i == 3 && next != end))
            return std::nullopt;
        p = next + 1;
    }
    return ScsiHostAddress{values[0], values[1], values[2], values[3]};
}

std::vector<SysfsDrive> findSysfsDrives(const SystemRoots& roots) {
    std::vector<SysfsDrive> out;
    std::error_code ec;
    // A missing block directory sets ec instead of throwing; the loop then sees no entries and the
    // list comes back empty.
    for (const auto& entry : fs::directory_iterator(roots.sysfs / "class" / "block", ec)) {
        const auto number = srNumber(entry.path().filename().string());
        if (!number)
            continue;
        const fs::path device = entry.path() / "device";
        if (readAttribute(device / "type") != "5")
            continue;
        SysfsDrive drive;
        drive.number = *number;
        drive.device = roots.dev / entry.path().filename();
        drive.vendor = readAttribute(device / "vendor");
        drive.model = readAttribute(device / "model");
        drive.revision = readAttribute(device / "rev");
        std::error_code canonicalError;
        // The device link resolves to the SCSI device's directory, whose name is the address. If
        // the link cannot be resolved or the name does not parse, the address stays empty.
        const fs::path scsiDevice = fs::canonical(device, canonicalError);
        if (!canonicalError)
            drive.address = ScsiHostAddress::parse(scsiDevice.filename().string());
        out.push_back(std::move(drive));
    }
    std::sort(out.begin(), out.end(),
              [](const SysfsDrive& a, const SysfsDrive& b) { return a.number < b.number; });
    return out;
}

} // namespace discfs
