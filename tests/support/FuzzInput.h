#pragma once
// What the libFuzzer targets of the file readers share: the input as a file the reader opens,
// kept in memory (a memory file reached by its /proc path, rewritten in place for every run,
// so no run writes to a disc), a folder in memory for what they save, and a broken promise
// turned into a crash that libFuzzer keeps.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

inline void require(bool promise, const char* what = "a promise") {
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// A file in memory that holds the current input.
class InputFile {
public:
    InputFile() : fd_(memfd_create("fuzz-input", 0)) {
        require(fd_ >= 0, "a memory file for the input");
        path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
    ~InputFile() { close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The file now holds exactly `data`.
    const QString& hold(const std::uint8_t* data, std::size_t size) {
        require(ftruncate(fd_, 0) == 0 && pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size),
                "the input written to its memory file");
        return path_;
    }

private:
    int fd_;
    QString path_;
};

// A folder in memory (below /dev/shm where the system has it) for files a harness saves.
inline const QTemporaryDir& memoryFolder() {
    static const QTemporaryDir folder((QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                           ? QStringLiteral("/dev/shm")
                                           : QDir::tempPath()) +
                                      QStringLiteral("/fuzz-XXXXXX"));
    return folder;
}

} // namespace fuzzsupport
