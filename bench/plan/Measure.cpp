/*
 * Forks a child that runs the work and sends back its time, its peak resident memory and a note as
 * one fixed-size Report through a pipe. The parent reads that single record, then reaps the child.
 */
#include "Measure.h"

#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

struct Report {
    double seconds;
    long peakKiB;
    char note[256];
};

} // namespace

Measurement measureInChild(const std::function<double(std::string& note)>& work) {
    Measurement result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string note;
        Report report{};
        report.seconds = work(note);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        report.peakKiB = usage.ru_maxrss;
        // The zeroed Report and a copy of at most 255 bytes keep the note terminated; longer notes
        // are cut.
        std::strncpy(report.note, note.c_str(), sizeof report.note - 1);
        const bool written = write(fds[1], &report, sizeof report) == sizeof report;
        // _exit leaves the process without running the exit handlers or flushing the stdio buffers
        // copied from the parent.
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    Report report{};
    const bool reportRead = read(fds[0], &report, sizeof report) == sizeof report;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A short read, a crash or a non-zero exit each mark the measurement failed.
    result.ok = reportRead && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.seconds = report.seconds;
    result.peakKiB = report.peakKiB;
    result.note = report.note;
    return result;
}

} // namespace bench
