#include "engine/burn/FileErrorLog.h"

#include <fcntl.h>
#include <unistd.h>

namespace dw {

void appendFileErrorLine(const std::string& logPath, int systemError,
                         const std::string& sourcePath) {
    const int fd =
        ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return;
    const std::string line = std::to_string(systemError) + "\t" + sourcePath + "\n";
    // One write, so that the line lands whole in an append-mode file.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace dw
