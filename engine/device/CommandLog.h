#pragma once
// The engine's diagnostic command log: one text line per drive command, opened and closed by
// do_DeviceCan(72) and (73). The file is private to the user: created 0600, never through a
// symbolic link, and replaced at each opening. Its path comes from DISCWRIGHT_COMMAND_LOG, by
// default "tesq.elg" in the user's state folder.

#include "base/UniqueFd.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dw {

inline constexpr const char* kCommandLogEnvironmentVariable = "DISCWRIGHT_COMMAND_LOG";

// What one log line tells about a command.
struct CommandLogRecord {
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    std::array<std::uint8_t, 16> cdb{};
    std::uint8_t cdbLength = 0;
    std::uint8_t flags = 0; // 40h, plus 08h for data in or 10h for data out
    std::uint8_t hostAdapter = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
    std::uint8_t status = 0; // 1 completed, 4 failed
    std::uint32_t dataLength = 0;
    std::span<const std::uint8_t> data; // the first bytes of the data buffer
    std::uint8_t asc = 0;
    std::uint8_t ascq = 0;
    std::optional<int> systemError; // written by the pass-through
};

std::string formatCommandLogLine(const CommandLogRecord& record);

class CommandLog {
public:
    // DISCWRIGHT_COMMAND_LOG, else tesq.elg in $XDG_STATE_HOME/discwright (default
    // ~/.local/state/discwright).
    static std::filesystem::path defaultPath();

    // Opens (replacing) the log at `path` and writes `firstLine`; false when it cannot.
    bool open(const std::filesystem::path& path, std::string_view firstLine);
    // True when it was open.
    bool close();
    bool isOpen() const;

    void write(std::string_view text);

private:
    mutable std::mutex mutex_;
    base::UniqueFd fd_;
};

} // namespace dw
