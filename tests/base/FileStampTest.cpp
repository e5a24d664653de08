// When two stats of a name are the same file unchanged: by size, modification time and
// status-change time, never by the numbers a volume gives its files, in the rule and in its
// digest alike.

#include "base/FileStamp.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using base::FileStamp;

// The answer of both forms of the rule: the comparison and the digests a plan keeps.
void expectUnchanged(const FileStamp& now, const FileStamp& earlier, bool unchanged,
                     const char* name) {
    EXPECT_EQ(now.unchangedSince(earlier), unchanged) << name;
    EXPECT_EQ(now.digest() == earlier.digest(), unchanged) << name;
}

TEST(FileStamp, OnlySizeAndTimesTellAChange) {
    const FileStamp earlier{2049, 131, 5000, 1'700'000'000'123'456'789, 1'700'000'000'223'456'789};
    struct Case {
        const char* name;
        std::function<void(FileStamp&)> change;
        bool unchanged;
    };
    const Case cases[] = {
        {"as it was", [](FileStamp&) {}, true},
        {"another device (a new mount)", [](FileStamp& s) { s.device = 2050; }, true},
        {"another inode (renumbered)", [](FileStamp& s) { s.inode = 977; }, true},
        {"both numbers new",
         [](FileStamp& s) {
             s.device = 66;
             s.inode = 4;
         },
         true},
        {"size", [](FileStamp& s) { ++s.size; }, false},
        {"modification time", [](FileStamp& s) { ++s.modified; }, false},
        {"status-change time", [](FileStamp& s) { ++s.changed; }, false},
        {"size and a new number",
         [](FileStamp& s) {
             s.size = 0;
             s.inode = 977;
         },
         false},
    };
    for (const Case& c : cases) {
        FileStamp now = earlier;
        c.change(now);
        expectUnchanged(now, earlier, c.unchanged, c.name);
    }
}

// A file put in the place of another by a rename has a status-change time of its own, even with
// the other's size and modification time: it counts as changed.
TEST(FileStamp, AFileRenamedOverAnotherIsChanged) {
    testsupport::TempDir dir;
    const std::string kept = (dir / "report.txt").string();
    const std::string replacement = (dir / "report.new").string();
    std::ofstream(kept) << "version 1";
    struct stat before {};
    ASSERT_EQ(::stat(kept.c_str(), &before), 0);
    // Past a tick of the file system's clock, so that the new file's times are its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::ofstream(replacement) << "version 2";
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, replacement.c_str(), times, 0), 0);
    ASSERT_EQ(std::rename(replacement.c_str(), kept.c_str()), 0);

    struct stat after {};
    ASSERT_EQ(::stat(kept.c_str(), &after), 0);
    const FileStamp earlier = FileStamp::of(before);
    const FileStamp now = FileStamp::of(after);
    ASSERT_EQ(now.size, earlier.size);
    ASSERT_EQ(now.modified, earlier.modified);
    expectUnchanged(now, earlier, false, "renamed over");

    // The same file looked at again is unchanged.
    struct stat again {};
    ASSERT_EQ(::stat(kept.c_str(), &again), 0);
    expectUnchanged(FileStamp::of(again), now, true, "looked at again");
}

} // namespace
