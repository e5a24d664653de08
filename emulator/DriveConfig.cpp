/*
 * Reads and writes drive.conf as a header line followed by keyword lines, where letter and model
 * are required and address is optional. parse walks the lines with forEachLine, skips every line
 * after the first failure, and reports the problem text last recorded. serialize emits the same
 * keywords, adding address only when one is set.
 */
#include "DriveConfig.h"

#include "emulator/DriveModel.h"
#include "emulator/TextFields.h"

namespace emu {

namespace {
constexpr std::string_view kHeader = "discwright-emulated-drive-config 1";
}

std::string DriveConfig::serialize() const {
    std::string out = std::string(kHeader) + "\nletter " + letter + "\nmodel " + model + '\n';
    if (address)
        out += "address " + std::to_string(address->hostAdapter) + ' ' +
               std::to_string(address->target) + ' ' + std::to_string(address->lun) + '\n';
    return out;
}

std::optional<DriveConfig> DriveConfig::parse(std::string_view text, std::string* error) {
    DriveConfig config;
    bool first = true, sawLetter = false, sawModel = false, ok = true;
    std::string problem;
    // ok latches false, so once a line fails the later lines are skipped and problem keeps the
    // failing line's message.
    forEachLine(text, [&](std::string_view line) {
        if (!ok)
            return;
        if (first) {
            first = false;
            // The first line must equal the header exactly, or the parse ends there.
            ok = line == kHeader;
            problem = "not an emulated drive configuration (version 1)";
            return;
        }
        const auto w = splitWords(line);
        if (w.empty())
            return;
        // A repeated letter, model or address line is accepted, and the last one wins.
        if (w[0] == "letter" && w.size() == 2 && w[1].size() == 1 && isDriveLetter(w[1][0])) {
            config.letter = w[1][0];
            sawLetter = true;
        } else if (w[0] == "model" && w.size() == 2 && DriveModel::byName(w[1])) {
            config.model = std::string(w[1]);
            sawModel = true;
        } else if (w[0] == "address" && w.size() == 4) {
            std::uint32_t f[3];
            for (int i = 0; i < 3; ++i)
                ok = ok && parseUnsigned(w[i + 1], f[i]) && f[i] <= 0xFF;
            if (ok)
                config.address =
                    ScsiAddress{static_cast<std::uint8_t>(f[0]), static_cast<std::uint8_t>(f[1]),
                                static_cast<std::uint8_t>(f[2])};
            // This is set whether or not the fields parsed, and is reported only if ok has just
            // turned false.
            problem = "malformed address";
        } else {
            ok = false;
            problem = "unknown or malformed line: " + std::string(line);
        }
    });
    // If first is still true, the text had no lines at all.
    if (ok && (first || !sawLetter || !sawModel)) {
        ok = false;
        problem = "configuration without a drive letter (C to Z) or a known model";
    }
    if (!ok) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    return config;
}

} // namespace emu
