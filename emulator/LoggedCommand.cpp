/*
 * Writes one command-log line and reads it back. serialize joins three groups with " | ": the CDB
 * bytes, the direction and data length, and the status with key, ASC and ASCQ. parse splits on the
 * first two separators and rejects any group with the wrong shape.
 */
#include "LoggedCommand.h"

#include "emulator/TextFields.h"

namespace emu {

namespace {

std::string_view directionName(Direction d) {
    switch (d) {
    case Direction::In:
        return "in";
    case Direction::Out:
        return "out";
    case Direction::None:
        break;
    }
    // Any direction outside the three cases is also written as "none".
    return "none";
}

} // namespace

std::string LoggedCommand::serialize() const {
    return hexBytes(cdb) + " | " + std::string(directionName(direction)) + ' ' +
           std::to_string(length) + " | " + hexByte(status) + ' ' + hexByte(sense.key) + ' ' +
           hexByte(sense.asc) + ' ' + hexByte(sense.ascq);
}

std::optional<LoggedCommand> LoggedCommand::parse(std::string_view line) {
    const std::size_t bar1 = line.find(" | ");
    // When the first separator is missing, bar2 stays npos and the line is rejected.
    const std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : line.find(" | ", bar1 + 3);
    if (bar2 == std::string_view::npos)
        return std::nullopt;
    LoggedCommand c;
    // A line with no CDB bytes is rejected.
    if (!parseHexBytes(splitWords(line.substr(0, bar1)), 0, c.cdb) || c.cdb.empty())
        return std::nullopt;
    const auto transfer = splitWords(line.substr(bar1 + 3, bar2 - bar1 - 3));
    // The middle group must be exactly a direction word and a decimal length.
    if (transfer.size() != 2 || !parseUnsigned(transfer[1], c.length))
        return std::nullopt;
    if (transfer[0] == "in")
        c.direction = Direction::In;
    else if (transfer[0] == "out")
        c.direction = Direction::Out;
    else if (transfer[0] != "none")
        return std::nullopt;
    std::vector<std::uint8_t> answer;
    // Exactly four bytes: status, key, ASC and ASCQ.
    if (!parseHexBytes(splitWords(line.substr(bar2 + 3)), 0, answer) || answer.size() != 4)
        return std::nullopt;
    c.status = answer[0];
    c.sense = {answer[1], answer[2], answer[3]};
    return c;
}

} // namespace emu
