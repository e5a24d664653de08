/*
 * Defines renameat2 for the whole test program, calling the system call directly every time; while
 * any ForgettingRenames object lives, each call first bumps a shared counter and has the kernel
 * forget cached inodes. Each object records that counter when built, so renames() gives only the
 * renames made since then.
 */
#include "ForgettingRenames.h"

#include "tests/support/ExfatVolume.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

// A count of live ForgettingRenames objects, not a flag, so nested or overlapping objects keep
// forgetting on until the last one is destroyed.
std::atomic<int> forgetting{0};
// Counts every rename made while forgetting was on. It is never reset, so each object measures
// from the value it saw when built.
std::atomic<int> renamed{0};

} // namespace

// Every renameat2 of this program, glibc's declaration matched (it is noexcept in C++).
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
    if (forgetting.load() > 0) {
        ++renamed;
        testsupport::ExfatVolume::forgetCachedInodes();
    }
    // Goes to the system call rather than back into glibc, whose renameat2 this definition
    // replaces.
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

namespace kittest {

// Snapshots the shared count before turning forgetting on, so renames() starts at zero for this
// object.
ForgettingRenames::ForgettingRenames() : renamesBefore_(renamed.load()) {
    ++forgetting;
}

ForgettingRenames::~ForgettingRenames() {
    --forgetting;
}

int ForgettingRenames::renames() const {
    return renamed.load() - renamesBefore_;
}

} // namespace kittest
