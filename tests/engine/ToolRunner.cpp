/*
 * Locates a command-line tool on PATH and runs it as a child process through posix_spawn, with an
 * explicit argument vector and the parent's environment. Input comes from /dev/null, and standard
 * output and error go to fixed files in the runner's folder, read back in full after the child has
 * exited. A missing tool, a failed spawn or a failed wait leaves the result at its defaults: exit
 * code -1 and empty output.
 */
#include "ToolRunner.h"

#include "ImageBytes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace testing_support {

std::string findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without PATH, /usr/bin and /bin are searched; folders are tried in order and the first
    // executable candidate wins.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

ToolResult ToolRunner::run(const std::vector<std::string>& argv, const std::string& workDir) const {
    ToolResult result;
    // at(0) throws on an empty argument list.
    const std::string program = findTool(argv.at(0));
    if (program.empty())
        return result;
    // Both files are truncated on each run, so an earlier run's output is never read back.
    const std::string outPath = folder_ + "/tool.out";
    const std::string errPath = folder_ + "/tool.err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Only the child changes into workDir before it starts the tool; the parent's working
    // directory is untouched.
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    std::vector<char*> args;
    // The pointers refer into argv's strings, which outlive the spawn; the list must end with a
    // null pointer.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error returns before the output is
    // read.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return result;
    }
    // A child ended by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto out = readWholeFile(outPath);
    const auto err = readWholeFile(errPath);
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    return result;
}

} // namespace testing_support
