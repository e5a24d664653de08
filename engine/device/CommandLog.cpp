/*
 * Formats command log lines and writes them to a log file that open replaces each time. One mutex
 * guards the descriptor. write does nothing while the log is closed, and open accepts only a
 * regular file owned by the effective user.
 */
#include "CommandLog.h"

#include "engine/device/CommandNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace dw {

namespace {

// snprintf returns the full length even when the text does not fit, so longer output is cut to 95
// characters, and a formatting error appends nothing.
void append(std::string& out, const char* format, auto... values) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    if (n > 0)
        out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

} // namespace

std::string formatCommandLogLine(const CommandLogRecord& r) {
    std::string line;
    // Marks a data length that is not a multiple of 4; a length of 18 gives "---> 18 ".
    if (r.dataLength % 4 != 0)
        append(line, "---> %d ", static_cast<int>(r.dataLength));
    const std::string name(commandName(r.cdb[0]));
    append(line, "%02d:%02d:%03d ", r.minute, r.second, r.millisecond);
    line += name;
    append(line, " (%02x) {%02x:%02x} - %01x:%01x:%01x <%02x> [%05x] ", r.cdb[0], r.flags,
           r.cdbLength, r.hostAdapter, r.target, r.lun, r.status, r.dataLength);
    // All 15 bytes after the opcode are shown whatever the CDB length, along with at most the
    // first 100 data bytes.
    for (std::size_t i = 1; i < 16; ++i)
        append(line, "%02x ", r.cdb[i]);
    line += "| ";
    for (std::size_t i = 0; i < std::min<std::size_t>(r.data.size(), 100); ++i)
        append(line, "%02x ", r.data[i]);
    append(line, "%02x:%02x", r.asc, r.ascq);
    if (r.systemError)
        append(line, ", %d", *r.systemError);
    line += '\n';
    return line;
}

std::filesystem::path CommandLog::defaultPath() {
    // A set, non-empty environment variable wins. XDG_STATE_HOME counts only when absolute, and
    // otherwise HOME=/home/u gives /home/u/.local/state/discwright/tesq.elg.
    if (const char* path = std::getenv(kCommandLogEnvironmentVariable); path && *path)
        return path;
    std::filesystem::path state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        state = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        state = std::filesystem::path(home) / ".local" / "state";
    else
        state = "/tmp";
    return state / "discwright" / "tesq.elg";
}

bool CommandLog::open(const std::filesystem::path& path, std::string_view firstLine) {
    std::lock_guard guard(mutex_);
    // Any log already open is closed first, so a failure below leaves none open.
    fd_.reset();
    std::error_code ec;
    // The directory is created and limited to its owner only when missing; an existing one keeps
    // its mode.
    if (path.has_parent_path() && !std::filesystem::exists(path.parent_path(), ec)) {
        std::filesystem::create_directories(path.parent_path(), ec);
        ::chmod(path.parent_path().c_str(), 0700);
    }
    // O_NONBLOCK keeps a FIFO planted at the path from blocking the open; it, and a file of
    // someone else, is refused below before anything is truncated.
    base::UniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd)
        return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) != 0600 && ::fchmod(fd.get(), 0600) != 0)
        return false;
    if (::ftruncate(fd.get(), 0) != 0) // replaced at each opening, once known to be ours
        return false;
    // The descriptor is kept before the first line is written, so a short write returns false with
    // the log still open.
    fd_ = std::move(fd);
    const std::string line = std::string(firstLine) + '\n';
    return ::write(fd_.get(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

bool CommandLog::close() {
    std::lock_guard guard(mutex_);
    const bool wasOpen = fd_.valid();
    fd_.reset();
    return wasOpen;
}

bool CommandLog::isOpen() const {
    std::lock_guard guard(mutex_);
    return fd_.valid();
}

void CommandLog::write(std::string_view text) {
    std::lock_guard guard(mutex_);
    if (!fd_)
        return;
    std::size_t done = 0;
    while (done < text.size()) {
        // A partial write continues from where it stopped, and EINTR retries.
        const ssize_t n = ::write(fd_.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a diagnostic log that cannot be written must not fail the command
        done += static_cast<std::size_t>(n);
    }
}

} // namespace dw
