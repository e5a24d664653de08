/*
 * Spawns a command with its output and errors sent to /dev/null, waits for that child, and takes
 * wall time, processor time and peak memory from its resource usage. median condenses each tool's
 * values over the rounds.
 */
#include "MeasuredRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace bench {

Measurement runMeasured(const std::vector<std::string>& argv) {
    Measurement result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    // posix_spawnp searches PATH when args[0] has no slash; a failed spawn returns with ok false
    // and every figure zero.
    const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child, not of earlier children of this process.
    if (wait4(child, &status, 0, &usage) < 0)
        return result;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto secondsOf = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    result.processorSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    // ru_maxrss counts KiB on Linux, so 524288 gives 512.0 MiB.
    result.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A child killed by a signal or exiting non-zero is failed, even though its figures are
    // filled.
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count averages the two middle values: {1, 4, 2, 3} sorts to 1 2 3 4, giving (2 + 3)
    // / 2 = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace bench
