/*
 * Reads and writes drive.state as a header line followed by one keyword line per field, with one
 * queue or fault line per entry, in order. parse starts from a default DriveState and lets each
 * line overwrite its field. So missing lines keep their defaults and a repeated scalar line keeps
 * its last value. The first malformed line stops the parse, and its text becomes the error.
 */
#include "DriveState.h"

#include "emulator/TextFields.h"

namespace emu {

namespace {

constexpr std::string_view kHeader = "discwright-emulated-drive 1";

// Only 0 or 1 is taken; any other word leaves the flag unchanged and fails the line.
bool parseFlag(std::string_view word, bool& flag) {
    if (word != "0" && word != "1")
        return false;
    flag = word == "1";
    return true;
}

bool parseLine(std::string_view line, DriveState& s) {
    const auto w = splitWords(line);
    // A line with no words is accepted and changes nothing.
    if (w.empty())
        return true;
    const std::string_view key = w[0];
    // rest runs from the second word to the end of the line, spacing kept, for the queue and fault
    // parsers. It is found from that word's position, which relies on the words being views into
    // line.
    const std::string_view rest =
        w.size() > 1 ? line.substr(w[1].data() - line.data()) : std::string_view{};
    std::uint32_t a = 0, b = 0, c = 0, d = 0;
    if (key == "tray" && w.size() == 2 && (w[1] == "open" || w[1] == "closed")) {
        s.trayOpen = w[1] == "open";
        return true;
    }
    if (key == "locked" && w.size() == 2)
        return parseFlag(w[1], s.locked);
    if (key == "unit-attention" && w.size() == 2)
        return parseFlag(w[1], s.unitAttention);
    if (key == "logging" && w.size() == 2)
        return parseFlag(w[1], s.commandLogging);
    if (key == "paced" && w.size() == 2)
        return parseFlag(w[1], s.paced);
    if (key == "underruns" && w.size() == 2)
        return parseUnsigned(w[1], s.underruns);
    // Takes a decimal poll count, then sense key, ASC and ASCQ in hex, and the key must fit four
    // bits. For example, "3 2 04 01" gives three polls answered with 2/04/01.
    if (key == "not-ready" && w.size() == 5 && parseUnsigned(w[1], a) &&
        parseUnsigned(w[2], b, 16) && parseUnsigned(w[3], c, 16) && parseUnsigned(w[4], d, 16) &&
        b <= 0xF && c <= 0xFF && d <= 0xFF) {
        s.notReadyPolls = a;
        s.notReadySense = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                           static_cast<std::uint8_t>(d)};
        return true;
    }
    if (key == "immediate-busy-polls" && w.size() == 2)
        return parseUnsigned(w[1], s.immediateBusyPolls);
    if (key == "ejected" && w.size() == 2)
        return parseUnsigned(w[1], s.ejectedCount);
    // Both speeds must fit in 16 bits to be stored in their uint16 fields.
    if (key == "speed" && w.size() == 3 && parseUnsigned(w[1], a) && parseUnsigned(w[2], b) &&
        a <= 0xFFFF && b <= 0xFFFF) {
        s.requestedReadSpeed = static_cast<std::uint16_t>(a);
        s.requestedWriteSpeed = static_cast<std::uint16_t>(b);
        return true;
    }
    // The page's bytes are read from the second word on.
    if (key == "write-parameters")
        return parseHexBytes(w, 1, s.writeParameters);
    if (key == "simulated-run" && w.size() == 3 && parseUnsigned(w[1], a) &&
        parseUnsigned(w[2], b)) {
        s.simulatedRun = SimulatedRun{a, b};
        return true;
    }
    // Each queue line appends one source, so the changer's order survives a serialize and parse
    // round trip.
    if (key == "queue") {
        const auto source = MediumSource::parse(rest);
        if (source)
            s.queue.push_back(*source);
        return source.has_value();
    }
    if (key == "fault") {
        const auto rule = FaultRule::parse(rest);
        if (rule)
            s.faults.push_back(*rule);
        return rule.has_value();
    }
    // An unknown key, or a known key with the wrong word count, fails the line.
    return false;
}

} // namespace

std::string DriveState::serialize() const {
    std::string out = std::string(kHeader) + '\n';
    out += std::string("tray ") + (trayOpen ? "open" : "closed") + '\n';
    out += std::string("locked ") + (locked ? "1" : "0") + '\n';
    out += std::string("unit-attention ") + (unitAttention ? "1" : "0") + '\n';
    out += "not-ready " + std::to_string(notReadyPolls) + ' ' + hexByte(notReadySense.key) + ' ' +
           hexByte(notReadySense.asc) + ' ' + hexByte(notReadySense.ascq) + '\n';
    out += "immediate-busy-polls " + std::to_string(immediateBusyPolls) + '\n';
    out += "speed " + std::to_string(requestedReadSpeed) + ' ' +
           std::to_string(requestedWriteSpeed) + '\n';
    // Empty write parameters and a missing simulated run are left out, and parse reads their
    // absence back as the same defaults.
    if (!writeParameters.empty())
        out += "write-parameters " + hexBytes(writeParameters) + '\n';
    if (simulatedRun)
        out += "simulated-run " + std::to_string(simulatedRun->start) + ' ' +
               std::to_string(simulatedRun->sectors) + '\n';
    out += std::string("logging ") + (commandLogging ? "1" : "0") + '\n';
    out += std::string("paced ") + (paced ? "1" : "0") + '\n';
    out += "underruns " + std::to_string(underruns) + '\n';
    out += "ejected " + std::to_string(ejectedCount) + '\n';
    for (const MediumSource& source : queue)
        out += "queue " + source.serialize() + '\n';
    for (const FaultRule& rule : faults)
        out += "fault " + rule.serialize() + '\n';
    return out;
}

std::optional<DriveState> DriveState::parse(std::string_view text, std::string* error) {
    DriveState state;
    bool first = true, ok = true;
    std::string problem;
    forEachLine(text, [&](std::string_view line) {
        if (!ok)
            return;
        if (first) {
            first = false;
            ok = line == kHeader;
            problem = "not an emulated drive state (version 1)";
            return;
        }
        ok = parseLine(line, state);
        // This is set after every line, but read only once ok is false, when it names the line
        // that failed.
        problem = "malformed line: " + std::string(line);
    });
    // A text with no lines at all is rejected.
    if (ok && first) {
        ok = false;
        problem = "empty drive state";
    }
    if (!ok) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    return state;
}

} // namespace emu
