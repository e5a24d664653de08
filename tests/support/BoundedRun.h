#pragma once
// Runs a piece of work in a child process that may grow by at most a given memory and run for
// at most a given time, so a test can show that a reader stays within bounds whatever the file:
// a reader that would take gigabytes or wait forever is stopped, and the test fails, instead of
// the machine running out of memory or the suite hanging. The address-space limit cannot serve
// under the sanitizers (they reserve terabytes at start), so the child watches its own resident
// size.

#include <chrono>
#include <cstddef>
#include <fstream>
#include <functional>
#include <thread>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct BoundedRun {
    bool finished = false;   // the work ended within both bounds
    int exitCode = -1;       // what the work returned (0 to 200)
    bool overMemory = false; // stopped for growing beyond the memory bound
    bool overTime = false;   // stopped for running beyond the time bound
};

namespace bounded_detail {

inline std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

constexpr int kOverMemoryExit = 251;

} // namespace bounded_detail

// work returns a code from 0 to 200 that the caller checks (a status, a count).
inline BoundedRun runBounded(const std::function<int()>& work, std::size_t maxGrowthBytes,
                             std::chrono::seconds maxTime) {
    BoundedRun result;
    const pid_t child = ::fork();
    if (child < 0)
        return result;
    if (child == 0) {
        const std::size_t baseline = bounded_detail::residentBytes();
        std::thread([baseline, maxGrowthBytes] {
            for (;;) {
                if (bounded_detail::residentBytes() > baseline + maxGrowthBytes)
                    ::_exit(bounded_detail::kOverMemoryExit);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }).detach();
        ::alarm(static_cast<unsigned>(maxTime.count()));
        ::_exit(work());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return result;
    }
    if (WIFSIGNALED(status)) {
        result.overTime = WTERMSIG(status) == SIGALRM;
        return result;
    }
    const int code = WEXITSTATUS(status);
    result.overMemory = code == bounded_detail::kOverMemoryExit;
    result.finished = !result.overMemory;
    result.exitCode = code;
    return result;
}

} // namespace testsupport
