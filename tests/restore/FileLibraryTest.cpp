// The restore's file library over a real temporary folder: copies and appends with their
// block counts, stops and failures that leave the target as it was, the disk-full number,
// files of the wrong size, the temporary file a killed copy leaves and the next one removes,
// the order in which a copy reaches the disk, a file that takes its name only where it was
// written and only as the caller rules (names or folder changed during the flush, a file put
// at the name, a file system without renames that do not replace), the file-in-use test,
// folders reached and made without following a link (with openat2 and without), and the zip
// test, from native and disc sources.

#include "restore/FileLibrary.h"
#include "StandInVolume.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "tests/support/ExfatVolume.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using restore::FileLibrary;
using restore::kCopyBlockSize;
using restore::kDiskFullError;
using restore::kWrongSizeError;
using restore::TargetFile;

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

QByteArray pattern(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i % 251);
    return bytes;
}

void writeFile(const fs::path& path, const QByteArray& content) {
    QFile file(q(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray contentOf(const fs::path& path) {
    QFile file(q(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void setModified(const fs::path& path, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::time_t modifiedOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

// Records the block counts of a call and answers -1 at block `stopAt`.
struct Progress {
    std::vector<std::int32_t> calls;
    std::int32_t stopAt = 0;

    restore::CopyProgress callback() {
        return [this](std::int32_t blocks) {
            calls.push_back(blocks);
            return blocks == stopAt ? -1 : 0;
        };
    }
};

// A disk that takes `room` bytes more, then fails every write with `error`.
restore::WriteCall diskWithRoom(std::int64_t room, int error) {
    auto left = std::make_shared<std::int64_t>(room);
    return [left, error](int fd, const char* data, std::size_t size) -> ssize_t {
        if (*left <= 0) {
            errno = error;
            return -1;
        }
        const auto take = static_cast<std::size_t>(std::min<std::int64_t>(*left, size));
        const ssize_t n = ::write(fd, data, take);
        if (n > 0)
            *left -= n;
        return n;
    };
}

// A folder opened as the restore opens its target.
base::UniqueFd openFolder(const fs::path& path) {
    return base::UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The name a copy or join of `name` in "out" writes through.
std::string temporaryNameOf(const char* name) {
    return FileLibrary::temporaryFileOf({0, name}).name.toStdString();
}

class FileLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMask_ = ::umask(022);
        fs::create_directory(dir / "out");
        out = openFolder(dir / "out");
        ASSERT_TRUE(out.valid());
    }
    void TearDown() override { ::umask(previousMask_); }

    // A file in "out".
    TargetFile inOut(const char* name) const { return {out.get(), name}; }

    testsupport::TempDir dir;
    core::ScopedDisplayLocale locale;
    core::NoDiscAccess nativeOnly; // the sources are this machine's files
    base::UniqueFd out;

private:
    mode_t previousMask_ = 0;
};

TEST_F(FileLibraryTest, CopiesCountBlocksAndReplaceTheTarget) {
    struct Case {
        const char* name;
        std::int64_t size;
        bool targetExists;
        std::vector<std::int32_t> blocks;
    };
    const Case cases[] = {
        {"768 KiB, new target", 3 * kCopyBlockSize, false, {1, 2, 3}},
        {"768 KiB over a target", 3 * kCopyBlockSize, true, {1, 2, 3}},
        {"a short last block counts", kCopyBlockSize + 1000, false, {1, 2}},
        {"under one block", 10, true, {1}},
        {"empty", 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = dir / "source";
        const fs::path target = dir / "out" / "target file";
        writeFile(source, pattern(c.size, 'a'));
        ::chmod(source.c_str(), 0444);
        setModified(source, 1'234'567'890);
        if (c.targetExists)
            writeFile(target, "an older content");
        FileLibrary files(nativeOnly);
        Progress progress;
        EXPECT_EQ(files.copyFileWithProgress(q(source), inOut("target file"), c.size,
                                             progress.callback()),
                  0);
        EXPECT_EQ(progress.calls, c.blocks);
        EXPECT_EQ(contentOf(target), pattern(c.size, 'a'));
        EXPECT_EQ(modifiedOf(target), 1'234'567'890) << "the source's time is kept";
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << "default permissions, not the source's";
        EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target file"});
        fs::remove(source);
        fs::remove(target);
    }
}

// Native sources are copied in the kernel; where the kernel refuses (other file systems, an
// old kernel, a file system without it), at once or after part of a block, read and write
// carry on from where it stopped: copies and appends give the source's bytes either way, with
// the same block counts. A failure of the in-kernel copy itself fails the call.
TEST_F(FileLibraryTest, NativeSourcesGiveTheSameBytesWhetherTheKernelCopiesThemOrNot) {
    struct Case {
        const char* name;
        int refusal;              // errno of the kernel's refusal; 0: it copies everything
        std::int64_t refuseAfter; // bytes it copies before it refuses
        int kernelCalls = 0;
    };
    Case cases[] = {
        {"in the kernel", 0, 0},
        {"across file systems", EXDEV, 0},
        {"an old kernel", ENOSYS, 0},
        {"a file system without it", EOPNOTSUPP, 0},
        {"special files", EINVAL, 0},
        {"refused inside the second block", EXDEV, kCopyBlockSize + 4096},
    };
    const std::int64_t size = 3 * kCopyBlockSize + 999;
    writeFile(dir / "source", pattern(size, 'k'));
    writeFile(dir / "piece", pattern(kCopyBlockSize + 5, 'p'));
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto copied = std::make_shared<std::int64_t>(0);
        restore::FileCalls calls;
        calls.copyRange = [&c, copied](int in, off_t* inOffset, int out,
                                       std::size_t bytes) -> ssize_t {
            ++c.kernelCalls;
            if (c.refusal != 0 && *copied >= c.refuseAfter) {
                errno = c.refusal;
                return -1;
            }
            if (c.refusal != 0)
                bytes = std::min<std::size_t>(bytes, c.refuseAfter - *copied);
            const ssize_t n = ::copy_file_range(in, inOffset, out, nullptr, bytes, 0);
            if (n > 0)
                *copied += n;
            return n;
        };
        FileLibrary files(nativeOnly, calls);
        Progress progress;
        writeFile(dir / "out" / "target", "an older content");
        ASSERT_EQ(files.copyFileWithProgress(q(dir / "source"), inOut("target"), size,
                                             progress.callback()),
                  0);
        EXPECT_EQ(contentOf(dir / "out" / "target"), pattern(size, 'k'));
        EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{1, 2, 3, 4}));
        EXPECT_GT(c.kernelCalls, 0);

        *copied = 0;
        ASSERT_EQ(files.appendFileWithProgress(q(dir / "piece"), inOut("target"), {}), 0);
        EXPECT_EQ(contentOf(dir / "out" / "target"),
                  pattern(size, 'k') + pattern(kCopyBlockSize + 5, 'p'));
    }

    restore::FileCalls failing;
    failing.copyRange = [](int, off_t*, int, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    FileLibrary files(nativeOnly, failing);
    EXPECT_NE(files.copyFileWithProgress(q(dir / "source"), inOut("target"), size, {}), 0);
    EXPECT_EQ(files.lastFileError(), -EIO);
    EXPECT_EQ(contentOf(dir / "out" / "target"),
              pattern(size, 'k') + pattern(kCopyBlockSize + 5, 'p'))
        << "the target as it was";
    EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});
}

TEST_F(FileLibraryTest, AStoppedOrFailedCopyLeavesTheTargetAsItWas) {
    struct Case {
        const char* name;
        std::int32_t stopAt;   // 0: no stop
        std::int64_t diskRoom; // -1: no limit
        int writeError;
        int lastError;
        const char* text;
    };
    const Case cases[] = {
        {"stop at block 1", 1, -1, 0, -ECANCELED, "Operation canceled"},
        {"stop at block 3", 3, -1, 0, -ECANCELED, "Operation canceled"},
        {"disk full", 0, kCopyBlockSize + 5, ENOSPC, kDiskFullError, "No space left on device"},
        {"quota exceeded", 0, 0, EDQUOT, kDiskFullError, "Disk quota exceeded"},
        // errno 39 is "not empty" on Linux, never the disk-full number.
        {"errno 39", 0, 100, ENOTEMPTY, -ENOTEMPTY, "Directory not empty"},
        {"I/O error", 0, 100, EIO, -EIO, "Input/output error"},
    };
    const fs::path source = dir / "source";
    writeFile(source, pattern(4 * kCopyBlockSize, 's'));
    for (const bool targetExists : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (targetExists ? ", over a target" : ""));
            const fs::path target = dir / "out" / "target";
            if (targetExists)
                writeFile(target, "the original");
            FileLibrary files(nativeOnly, c.diskRoom < 0 ? restore::WriteCall()
                                                         : diskWithRoom(c.diskRoom, c.writeError));
            Progress progress;
            progress.stopAt = c.stopAt;
            EXPECT_NE(files.copyFileWithProgress(q(source), inOut("target"), 4 * kCopyBlockSize,
                                                 progress.callback()),
                      0);
            EXPECT_EQ(files.lastFileError(), c.lastError);
            EXPECT_EQ(files.fileErrorText(files.lastFileError()), QString::fromUtf8(c.text));
            if (targetExists) {
                EXPECT_EQ(contentOf(target), "the original");
                EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});
            } else {
                EXPECT_TRUE(namesIn(dir / "out").empty()) << "no temporary file is left";
            }
            fs::remove(target);
        }
    }
}

TEST_F(FileLibraryTest, AppendsAddAtTheEndOrCutTheTargetBack) {
    const fs::path piece = dir / "piece";
    writeFile(piece, pattern(2 * kCopyBlockSize + 7, 'p'));
    const fs::path target = dir / "out" / "joined";

    FileLibrary files(nativeOnly);
    Progress progress;
    ASSERT_EQ(files.appendFileWithProgress(q(piece), inOut("joined"), progress.callback()), 0)
        << "a missing target is created";
    EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(files.appendFileWithProgress(q(piece), inOut("joined"), {}), 0);
    const QByteArray twice = pattern(2 * kCopyBlockSize + 7, 'p').repeated(2);
    EXPECT_EQ(contentOf(target), twice);

    struct Case {
        const char* name;
        std::int32_t stopAt;
        std::int64_t diskRoom;
        int lastError;
    };
    const Case failures[] = {
        {"stop at block 2", 2, -1, -ECANCELED},
        {"disk full in the first block", 0, 1000, kDiskFullError},
        {"disk full in the last block", 0, 2 * kCopyBlockSize + 3, kDiskFullError},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        FileLibrary failing(nativeOnly, c.diskRoom < 0 ? restore::WriteCall()
                                                       : diskWithRoom(c.diskRoom, ENOSPC));
        Progress stopping;
        stopping.stopAt = c.stopAt;
        EXPECT_NE(failing.appendFileWithProgress(q(piece), inOut("joined"), stopping.callback()),
                  0);
        EXPECT_EQ(failing.lastFileError(), c.lastError);
        EXPECT_EQ(contentOf(target), twice) << "cut back to its length before the call";

        EXPECT_NE(failing.appendFileWithProgress(q(piece), inOut("fresh"), stopping.callback()), 0);
        EXPECT_FALSE(fs::exists(dir / "out" / "fresh")) << "a target the call created is removed";
    }
}

TEST_F(FileLibraryTest, TargetsAreNeverReachedThroughALink) {
    const fs::path source = dir / "source";
    writeFile(source, "new");
    const fs::path outside = dir / "outside";
    writeFile(outside, "keep");
    const fs::path link = dir / "out" / "link";
    fs::create_symlink(outside, link);

    FileLibrary files(nativeOnly);
    EXPECT_NE(files.appendFileWithProgress(q(source), inOut("link"), {}), 0);
    EXPECT_EQ(contentOf(outside), "keep");
    EXPECT_EQ(FileLibrary::testFileInUse(inOut("link")), -1);
    // A copy replaces the link itself.
    EXPECT_EQ(files.copyFileWithProgress(q(source), inOut("link"), 3, {}), 0);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(contentOf(link), "new");
    EXPECT_EQ(contentOf(outside), "keep");
}

TEST_F(FileLibraryTest, SourcesOnADiscAreReadThroughTheDiscAccess) {
    core::FakeDiscAccess discs;
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    const QByteArray content = pattern(kCopyBlockSize + 99, 'd');
    discs.addFile(u'E', QStringLiteral("\\Photos\\a.jpg"), content, 1'600'000'000);
    discs.addFile(u'E', QStringLiteral("\\Photos\\bad.jpg"), content, 1'600'000'000);
    discs.failReadsFrom(u'E', QStringLiteral("\\Photos\\bad.jpg"), kCopyBlockSize + 10);
    const auto onDisc = [](const char* path) {
        return core::DiscPlace{u'E', QString::fromUtf8(path)};
    };

    FileLibrary files(discs);
    const fs::path target = dir / "out" / "a.jpg";
    Progress progress;
    ASSERT_EQ(files.copyFileWithProgress(onDisc("\\Photos\\a.jpg"), inOut("a.jpg"), content.size(),
                                         progress.callback()),
              0);
    EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(contentOf(target), content);
    EXPECT_EQ(modifiedOf(target), 1'600'000'000);

    EXPECT_NE(
        files.copyFileWithProgress(onDisc("\\Photos\\bad.jpg"), inOut("a.jpg"), content.size(), {}),
        0);
    EXPECT_EQ(files.lastFileError(), -EIO);
    EXPECT_EQ(contentOf(target), content);
    EXPECT_NE(files.appendFileWithProgress(onDisc("\\Photos\\bad.jpg"), inOut("a.jpg"), {}), 0);
    EXPECT_EQ(contentOf(target), content);

    EXPECT_NE(files.copyFileWithProgress(onDisc("\\Photos\\none.jpg"), inOut("a.jpg"),
                                         content.size(), {}),
              0);
    EXPECT_EQ(files.lastFileError(), -ENOENT);
    EXPECT_FALSE(files.openTargetFolder(QStringLiteral("E:\\")).valid())
        << "a disc is never written";
    EXPECT_TRUE(FileLibrary::isZipArchive(onDisc("\\Photos\\a.jpg"), discs) == false);
}

TEST_F(FileLibraryTest, AFileIsInUseWhileAnotherDescriptorIsOpen) {
    const fs::path file = dir / "file";
    writeFile(file, "content");
    const base::UniqueFd folder = openFolder(dir.path());
    const TargetFile inDir{folder.get(), "file"};
    EXPECT_EQ(FileLibrary::testFileInUse(inDir), -1);
    {
        const int writer = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(FileLibrary::testFileInUse(inDir), 0);
        ::close(writer);
    }
    EXPECT_EQ(FileLibrary::testFileInUse(inDir), -1) << "closed again";
    EXPECT_EQ(FileLibrary::testFileInUse({folder.get(), "missing"}), -1);
    EXPECT_EQ(FileLibrary::testFileInUse({folder.get(), "out"}), -1) << "a folder";
}

// Folders below the target are reached and made from its descriptor without following a
// link, with openat2 and with the component walk that stands in for it where the kernel has
// none; a link where a folder goes is refused and left as it is, with what it points at.
TEST_F(FileLibraryTest, FoldersAreReachedAndMadeWithoutFollowingALink) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside / "deep");
    writeFile(outside / "keep", "keep");
    for (const bool withOpenat2 : {true, false}) {
        SCOPED_TRACE(withOpenat2 ? "openat2" : "component walk");
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        out = openFolder(dir / "out");
        int openat2Calls = 0;
        restore::FileCalls calls;
        calls.openBeneath = [&](int folder, const char* path, int flags, bool sameMount) {
            ++openat2Calls;
            if (withOpenat2)
                return restore::systemOpenBeneath(folder, path, flags, sameMount);
            errno = ENOSYS;
            return -1;
        };
        FileLibrary files(nativeOnly, calls);

        const base::UniqueFd made = files.createFolderPath(out.get(), u"a/b c/d");
        ASSERT_TRUE(made.valid());
        EXPECT_TRUE(fs::is_directory(dir / "out/a/b c/d"));
        writeFile(dir / "source", "x");
        ASSERT_EQ(files.copyFileWithProgress(q(dir / "source"), {made.get(), "x"}, 1, {}), 0);
        EXPECT_EQ(contentOf(dir / "out/a/b c/d/x"), "x") << "the descriptor is the made folder";
        EXPECT_TRUE(files.createFolderPath(out.get(), u"a").valid()) << "an existing folder";
        EXPECT_TRUE(files.openFolder(out.get(), u"a/b c").valid());
        EXPECT_TRUE(files.openFolder(out.get(), u"").valid()) << "the target folder itself";
        EXPECT_FALSE(files.openFolder(out.get(), u"a/missing/x").valid());
        EXPECT_EQ(files.lastFileError(), -ENOENT);
        EXPECT_FALSE(fs::exists(dir / "out/a/missing")) << "opening makes nothing";
        EXPECT_GT(openat2Calls, 0);

        fs::create_directory_symlink(outside, dir / "out/link");
        fs::create_directory_symlink(dir / "nowhere", dir / "out/a/dangling");
        writeFile(dir / "out/plain", "x");
        struct Case {
            const char* name;
            const char16_t* relative;
            int error;
        };
        const Case cases[] = {
            {"a link where a folder goes", u"link", -ELOOP},
            {"a folder below a link", u"link/deep", -ELOOP},
            {"folders to make below a link", u"link/new/deeper", -ELOOP},
            {"a dangling link", u"a/dangling/new", -ELOOP},
            {"a file where a folder goes", u"plain/below", -ENOTDIR},
            {"a file", u"plain", -ENOTDIR},
            {"a parent component", u"a/../a", -EINVAL},
            {"an empty component", u"a//b c", -EINVAL},
        };
        for (const Case& c : cases) {
            for (const bool create : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (create ? ", made" : ", opened"));
                const QStringView relative(c.relative);
                EXPECT_FALSE(create ? files.createFolderPath(out.get(), relative).valid()
                                    : files.openFolder(out.get(), relative).valid());
                EXPECT_EQ(files.lastFileError(), c.error);
            }
        }
        EXPECT_EQ(files.fileErrorText(-ENOTDIR), QStringLiteral("Not a directory"));
        EXPECT_TRUE(fs::is_symlink(dir / "out/link"));
        EXPECT_TRUE(fs::is_symlink(dir / "out/a/dangling"));
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        EXPECT_EQ(namesIn(outside), (std::set<std::string>{"deep", "keep"}));
        EXPECT_TRUE(namesIn(outside / "deep").empty());
    }
}

// A whole file is restored only when the disc holds as many bytes as the index gives; any
// other size leaves the target as it was and no temporary file.
TEST_F(FileLibraryTest, ACopyOfAnotherSizeThanTheIndexsFails) {
    struct Case {
        const char* name;
        qsizetype onDisc;
        std::int64_t inIndex;
    };
    const Case cases[] = {
        {"the index gives less", 200'000, 10},
        {"the index gives more", 4, 10LL << 30},
        {"the disc file is empty", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "source", pattern(c.onDisc, 's'));
        writeFile(dir / "out" / "target", "the original");
        FileLibrary files(nativeOnly);
        EXPECT_NE(files.copyFileWithProgress(q(dir / "source"), inOut("target"), c.inIndex, {}), 0);
        EXPECT_EQ(files.lastFileError(), kWrongSizeError);
        EXPECT_EQ(contentOf(dir / "out" / "target"), "the original");
        EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});
    }
}

// A copy killed in the middle leaves its temporary file; its name follows from the target's,
// so the next copy or join of that target, or a look at it, removes it.
TEST_F(FileLibraryTest, WhatAKilledCopyLeftIsRemovedByTheNextOneOfItsTarget) {
    writeFile(dir / "source", pattern(3 * kCopyBlockSize, 'k'));
    writeFile(dir / "out" / "target", "the original");
    const std::string leftOver = temporaryNameOf("target");
    EXPECT_EQ(leftOver.size(), std::string(".restore-0123456789abcdef.part").size());
    EXPECT_EQ(temporaryNameOf("target"), leftOver) << "the same name every time";
    EXPECT_NE(temporaryNameOf("target2"), leftOver);

    const auto killedCopy = [&] {
        const QByteArray before = contentOf(dir / "out" / "target");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileLibrary files(nativeOnly);
            files.copyFileWithProgress(q(dir / "source"), inOut("target"), 3 * kCopyBlockSize,
                                       [](std::int32_t blocks) {
                                           if (blocks == 2)
                                               ::raise(SIGKILL);
                                           return 0;
                                       });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(namesIn(dir / "out"), (std::set<std::string>{"target", leftOver}));
        EXPECT_EQ(fs::file_size(dir / "out" / leftOver), 2 * kCopyBlockSize);
        EXPECT_TRUE(contentOf(dir / "out" / "target") == before) << "the target as it was";
    };

    killedCopy();
    FileLibrary files(nativeOnly);
    ASSERT_EQ(
        files.copyFileWithProgress(q(dir / "source"), inOut("target"), 3 * kCopyBlockSize, {}), 0);
    EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});
    EXPECT_TRUE(contentOf(dir / "out" / "target") == pattern(3 * kCopyBlockSize, 'k'));

    killedCopy();
    restore::JoinFile joined;
    ASSERT_EQ(files.createJoinFile(inOut("target"), joined), 0);
    EXPECT_EQ(fs::file_size(dir / "out" / leftOver), 0u) << "a new, empty join file";
    FileLibrary::deleteJoinFile(joined);
    EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});
}

// A copied or joined file's data reach the disk before it takes the target's name, and the
// folder's entry after, so a power cut leaves the old file or the whole new one.
TEST_F(FileLibraryTest, AFileIsFlushedBeforeItTakesItsNameAndTheFolderAfter) {
    QStringList log;
    const auto nameOf = [](int fd) {
        return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)))
            .fileName();
    };
    restore::FileCalls calls;
    calls.write = [&](int fd, const char* data, std::size_t size) {
        if (log.isEmpty() || !log.back().startsWith(u"write"))
            log << QStringLiteral("write ") + nameOf(fd);
        return ::write(fd, data, size);
    };
    calls.dataSync = [&](int fd) {
        log << QStringLiteral("fdatasync ") + nameOf(fd);
        return ::fdatasync(fd);
    };
    calls.rename = [&](int folder, const char* from, const char* to, unsigned flags) {
        log << QStringLiteral("rename %1 %2 in %3").arg(from, to, nameOf(folder));
        return ::renameat2(folder, from, folder, to, flags);
    };
    calls.folderSync = [&](int folder) {
        log << QStringLiteral("fsync ") + nameOf(folder);
        return ::fsync(folder);
    };
    FileLibrary files(nativeOnly, calls);
    const QString part = QString::fromStdString(temporaryNameOf("target"));
    const QStringList flushedAndRenamed{QStringLiteral("fdatasync ") + part,
                                        QStringLiteral("rename %1 target in out").arg(part),
                                        QStringLiteral("fsync out")};

    writeFile(dir / "source", pattern(2 * kCopyBlockSize, 'f'));
    writeFile(dir / "out" / "target", "the original");
    ASSERT_EQ(
        files.copyFileWithProgress(q(dir / "source"), inOut("target"), 2 * kCopyBlockSize, {}), 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("write ") + part} + flushedAndRenamed);

    log.clear();
    restore::JoinFile joined;
    ASSERT_EQ(files.createJoinFile(inOut("target"), joined), 0);
    ASSERT_EQ(files.appendToJoinFile(q(dir / "source"), joined, {}), 0);
    ASSERT_EQ(files.finishJoinFile(joined, 2 * kCopyBlockSize, 1'234'567'890), 0);
    EXPECT_FALSE(joined.valid());
    EXPECT_EQ(log, QStringList{QStringLiteral("write ") + part} + flushedAndRenamed);
    EXPECT_EQ(modifiedOf(dir / "out" / "target"), 1'234'567'890);
    EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});

    // Left to the caller, the folder is flushed when the caller says so, after the rename.
    log.clear();
    ASSERT_EQ(files.copyFileWithProgress(q(dir / "source"), inOut("target"), 2 * kCopyBlockSize, {},
                                         restore::FolderFlush::ByCaller),
              0);
    EXPECT_EQ(log, QStringList{QStringLiteral("write ") + part} + flushedAndRenamed.mid(0, 2));
    ASSERT_EQ(files.syncFolder(out.get()), 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("write ") + part} + flushedAndRenamed);
}

// A joined file of another size than the index's does not replace the target; it stays for
// the caller to delete.
TEST_F(FileLibraryTest, AJoinedFileOfAnotherSizeDoesNotReplaceTheTarget) {
    writeFile(dir / "piece", pattern(1000, 'j'));
    writeFile(dir / "out" / "target", "the original");
    FileLibrary files(nativeOnly);
    restore::JoinFile joined;
    ASSERT_EQ(files.createJoinFile(inOut("target"), joined), 0);
    ASSERT_EQ(files.appendToJoinFile(q(dir / "piece"), joined, {}), 0);
    EXPECT_NE(files.finishJoinFile(joined, 2000, 1'234'567'890), 0);
    EXPECT_EQ(files.lastFileError(), kWrongSizeError);
    EXPECT_EQ(contentOf(dir / "out" / "target"), "the original");
    FileLibrary::deleteJoinFile(joined);
    EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});
}

// Someone who can write in the target's folder changes the joined file's name between two
// pieces: neither the next piece nor the finish writes, renames or removes anything but the
// file the join made, and what stands at the name is left as it is. A file outside the target
// stays as it was, and so does the joined file when it was moved out.
TEST_F(FileLibraryTest, AJoinWritesOnlyTheFileItMade) {
    const fs::path outside = dir / "outside";
    const fs::path moved = dir / "moved";
    const QByteArray outsideBytes = "outside, not to be changed";
    const std::string part = temporaryNameOf("target");
    const fs::path joinedPath = dir / "out" / part;
    struct Case {
        const char* name;
        std::function<void()> tamper;
        bool nameStays; // what stands at the joined file's name is not the join's
    };
    const Case cases[] = {
        {"a hard link to an outside file in its place",
         [&] {
             fs::remove(joinedPath);
             fs::create_hard_link(outside, joinedPath);
         },
         true},
        {"renamed away", [&] { fs::rename(joinedPath, moved); }, false},
        {"renamed away and linked back",
         [&] {
             fs::rename(joinedPath, moved);
             fs::create_hard_link(moved, joinedPath);
         },
         false},
        {"a symbolic link to the outside file in its place",
         [&] {
             fs::remove(joinedPath);
             fs::create_symlink(outside, joinedPath);
         },
         true},
        {"another file in its place",
         [&] {
             fs::remove(joinedPath);
             writeFile(joinedPath, "planted");
         },
         true},
    };
    const QByteArray piece = pattern(3000, 'p');
    writeFile(dir / "piece", piece);
    for (const Case& c : cases) {
        for (const bool beforeFinish : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (beforeFinish ? ", before the finish" : ""));
            fs::remove_all(dir / "out");
            fs::remove(moved);
            fs::create_directory(dir / "out");
            out = openFolder(dir / "out");
            writeFile(dir / "out" / "target", "the original");
            writeFile(outside, outsideBytes);
            FileLibrary files(nativeOnly);
            restore::JoinFile joined;
            ASSERT_EQ(files.createJoinFile(inOut("target"), joined), 0);
            ASSERT_EQ(files.appendToJoinFile(q(dir / "piece"), joined, {}), 0);
            c.tamper();
            const QByteArray atName = contentOf(joinedPath);
            EXPECT_NE(beforeFinish ? files.finishJoinFile(joined, 3000, 1'234'567'890)
                                   : files.appendToJoinFile(q(dir / "piece"), joined, {}),
                      0);
            EXPECT_EQ(files.lastFileError(), restore::kPlaceChangedError);
            EXPECT_EQ(files.fileErrorText(files.lastFileError()), QString());
            FileLibrary::deleteJoinFile(joined);
            EXPECT_FALSE(joined.valid());
            EXPECT_EQ(contentOf(outside), outsideBytes);
            if (fs::exists(moved)) {
                EXPECT_EQ(contentOf(moved), piece);
            }
            EXPECT_EQ(contentOf(dir / "out" / "target"), "the original");
            std::set<std::string> namesAfter{"target"};
            if (c.nameStays)
                namesAfter.insert(part);
            EXPECT_EQ(namesIn(dir / "out"), namesAfter);
            if (c.nameStays) {
                EXPECT_EQ(contentOf(joinedPath), atName) << "what stands there is left";
            }
        }
    }
}

// What stands below `folder`, never through a link: each entry's path with its content, "/" for
// a folder, or "-> " and where a link points.
std::map<std::string, std::string> entriesBelow(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries[path] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[path] = "/";
        else
            entries[path] = contentOf(entry.path()).toStdString();
    }
    return entries;
}

// A copied or joined file of "out/sub", written whole, and what `nameRule` rules at its rename.
int writeWhole(FileLibrary& files, bool join, const fs::path& source, const TargetFile& target,
               std::int64_t size, const restore::NameRule& nameRule = {}) {
    if (!join)
        return files.copyFileWithProgress(q(source), target, size, {}, restore::FolderFlush::Now,
                                          nameRule);
    restore::JoinFile joined;
    if (files.createJoinFile(target, joined) != 0 ||
        files.appendToJoinFile(q(source), joined, {}) != 0)
        return -2;
    const int result = files.finishJoinFile(joined, size, 1'234'567'890, nameRule);
    FileLibrary::deleteJoinFile(joined);
    return result;
}

// The flush of a large file takes seconds, and a question to the user at the rename as long as
// the user likes, in which someone who can write in the target's folder may put a link or a
// file at the temporary name, or move the folder away: the copied or joined file then takes no
// name, and nothing that stands anywhere is renamed, removed or written, but the file written,
// which goes from the folder moved away. The same on a volume that renumbers its files, where
// the names are compared with the file written by what that volume keeps.
TEST_F(FileLibraryTest, AFileTakesItsNameOnlyWhereItWasWritten) {
    const fs::path sub = dir / "out" / "sub";
    const fs::path moved = dir / "moved";
    const fs::path outside = dir / "outside";
    const std::string part = temporaryNameOf("target");
    struct Case {
        const char* name;
        std::function<void()> tamper;
    };
    const Case cases[] = {
        {"a link at the temporary name",
         [&] {
             fs::remove(sub / part);
             fs::create_symlink(outside, sub / part);
         }},
        {"a hard link to an outside file at the temporary name",
         [&] {
             fs::remove(sub / part);
             fs::create_hard_link(outside, sub / part);
         }},
        {"another file at the temporary name",
         [&] {
             fs::remove(sub / part);
             writeFile(sub / part, "planted");
         }},
        {"the folder moved away",
         [&] {
             fs::rename(sub, moved);
         }},
        {"a link to it where the folder stood",
         [&] {
             fs::rename(sub, moved);
             fs::create_directory_symlink(moved, sub);
         }},
        {"another folder where it stood",
         [&] {
             fs::rename(sub, moved);
             fs::create_directory(sub);
         }},
    };
    const QByteArray bytes = pattern(kCopyBlockSize + 77, 'w');
    writeFile(dir / "source", bytes);
    for (const bool renumbering : {false, true}) {
        for (const bool join : {false, true}) {
            for (const bool duringQuestion : {false, true}) {
                for (const Case& c : cases) {
                    SCOPED_TRACE(std::string(c.name) + (join ? ", joined" : ", copied") +
                                 (duringQuestion ? ", while the user is asked" : ", at the flush") +
                                 (renumbering ? ", on a volume that renumbers its files" : ""));
                    fs::remove_all(dir / "out");
                    fs::remove_all(moved);
                    fs::create_directories(sub);
                    out = openFolder(dir / "out");
                    writeFile(sub / "target", "the original");
                    writeFile(outside, "outside, not to be changed");
                    std::map<std::string, std::string> atFlush;
                    restore::FileCalls calls =
                        renumbering ? restoretest::StandInVolume{}.calls() : restore::FileCalls{};
                    const auto tamper = [&] {
                        c.tamper();
                        atFlush = entriesBelow(dir.path());
                    };
                    calls.dataSync = [&](int fd) {
                        if (!duringQuestion)
                            tamper();
                        return ::fdatasync(fd);
                    };
                    FileLibrary files(nativeOnly, calls);
                    const base::UniqueFd folder = files.openFolder(out.get(), u"sub");
                    ASSERT_TRUE(folder.valid());
                    const TargetFile target{
                        folder.get(), "target", {}, {out.get(), QStringLiteral("sub")}};
                    const restore::NameRule question = [&] {
                        if (duringQuestion)
                            tamper();
                        return restore::NameRuling(restore::NameTaking::Replace, duringQuestion);
                    };
                    EXPECT_EQ(
                        writeWhole(files, join, dir / "source", target, bytes.size(), question),
                        -1);
                    EXPECT_EQ(files.lastFileError(), restore::kPlaceChangedError);
                    EXPECT_FALSE(atFlush.empty());
                    std::map<std::string, std::string> expected = atFlush;
                    expected.erase("moved/" + part);
                    EXPECT_EQ(entriesBelow(dir.path()), expected);
                }
            }
        }
    }
}

// exFAT, FAT and FUSE volumes give a file another inode number once the kernel forgot it, here
// between the flush and the rename, and refuse renameat2's flags and links: every whole file,
// copied or joined, still takes its name, by what such a volume keeps (its kind, the file's
// size and times), and replaces what stands there only as the rule says. On an exFAT volume
// mounted through FUSE where the test may mount one, and on a stand-in that renumbers its files
// at every look.
TEST_F(FileLibraryTest, OnAVolumeThatRenumbersItsFilesEveryWholeFileTakesItsName) {
    testsupport::ExfatVolume exfat(dir.path(), 64);
    struct Volume {
        std::string name;
        fs::path folder;
        restore::FileCalls calls;
    };
    std::vector<Volume> volumes{{"a stand-in that renumbers at every look", dir / "out",
                                 restoretest::StandInVolume{}.calls()}};
    if (exfat.mounted()) {
        restore::FileCalls forgetting;
        // The kernel forgets every file the moment before it is renamed.
        forgetting.rename = [](int folder, const char* from, const char* to, unsigned flags) {
            testsupport::ExfatVolume::forgetCachedInodes();
            return ::renameat2(folder, from, folder, to, flags);
        };
        volumes.push_back({"an exFAT volume through FUSE", exfat.path(), forgetting});
    } else {
        std::cout << "no exFAT volume (" << exfat.skipReason() << "): the stand-in only\n";
    }
    const QByteArray bytes = pattern(2 * kCopyBlockSize + 5, 'e');
    writeFile(dir / "source", bytes);
    for (const Volume& volume : volumes) {
        const base::UniqueFd top = openFolder(volume.folder);
        ASSERT_TRUE(top.valid());
        FileLibrary files(nativeOnly, volume.calls);
        const base::UniqueFd folder = files.createFolderPath(top.get(), u"sub");
        ASSERT_TRUE(folder.valid());
        // Taken while free first, then replaced by a file written anew.
        for (const restore::NameTaking rule :
             {restore::NameTaking::IfFree, restore::NameTaking::Replace}) {
            for (const bool join : {false, true}) {
                for (int n = 0; n < 4; ++n) {
                    const QByteArray name = (join ? "joined" : "copied") + QByteArray::number(n);
                    SCOPED_TRACE(volume.name + (join ? ", joined " : ", copied ") +
                                 name.toStdString() +
                                 (rule == restore::NameTaking::Replace ? " over itself" : ""));
                    const TargetFile target{folder.get(), name, {}, {top.get(), "sub"}};
                    EXPECT_EQ(writeWhole(files, join, dir / "source", target, bytes.size(),
                                         [rule] { return rule; }),
                              0)
                        << files.lastFileError();
                    EXPECT_EQ(contentOf(volume.folder / "sub" / name.toStdString()), bytes);
                }
            }
        }
        std::set<std::string> names;
        for (int n = 0; n < 4; ++n) {
            names.insert("copied" + std::to_string(n));
            names.insert("joined" + std::to_string(n));
        }
        EXPECT_EQ(namesIn(volume.folder / "sub"), names) << volume.name << ": no temporary file";
    }
}

// The caller rules how the file takes its name at the rename: only while nothing stands there
// (a file put there during the flush is then ruled about again), over what stands there, or
// not at all. Where the file system refuses to rename without replacing, a second name, which
// cannot replace anything, takes the name; where it has no second names either, a look just
// before the rename.
TEST_F(FileLibraryTest, AFileFoundAtTheNameIsReplacedOnlyAsTheRuleSays) {
    using restore::NameTaking;
    struct Case {
        const char* name;
        bool appears; // a file is put at the target's name during the flush
        std::vector<NameTaking> answers;
        bool taken; // the file written took the name
    };
    const Case cases[] = {
        {"if free, and it is", false, {NameTaking::IfFree}, true},
        {"if free; a file appears and is kept",
         true,
         {NameTaking::IfFree, NameTaking::Keep},
         false},
        {"if free; a file appears and is replaced",
         true,
         {NameTaking::IfFree, NameTaking::Replace},
         true},
        {"replace what appears", true, {NameTaking::Replace}, true},
        {"keep", false, {NameTaking::Keep}, false},
    };
    enum class Refused { Nothing, Flags, FlagsAndLinks };
    const QByteArray bytes = pattern(1000, 'r');
    writeFile(dir / "source", bytes);
    for (const Refused refused : {Refused::Nothing, Refused::Flags, Refused::FlagsAndLinks}) {
        for (const bool join : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (join ? ", joined" : ", copied") + ", refused " +
                             std::to_string(static_cast<int>(refused)));
                fs::remove(dir / "out" / "target");
                restore::FileCalls calls;
                calls.dataSync = [&](int fd) {
                    if (c.appears)
                        writeFile(dir / "out" / "target", "appeared");
                    return ::fdatasync(fd);
                };
                if (refused != Refused::Nothing)
                    calls.rename = [](int folder, const char* from, const char* to,
                                      unsigned flags) {
                        if (flags != 0) {
                            errno = EINVAL;
                            return -1;
                        }
                        return ::renameat(folder, from, folder, to);
                    };
                if (refused == Refused::FlagsAndLinks)
                    calls.link = [](int, const char*, const char*) {
                        errno = EPERM;
                        return -1;
                    };
                FileLibrary files(nativeOnly, calls);
                std::size_t rulings = 0;
                const int result =
                    writeWhole(files, join, dir / "source", inOut("target"), bytes.size(), [&] {
                        EXPECT_LT(rulings, c.answers.size());
                        return c.answers[std::min(rulings++, c.answers.size() - 1)];
                    });
                EXPECT_EQ(rulings, c.answers.size());
                if (c.taken) {
                    EXPECT_EQ(result, 0);
                    EXPECT_EQ(contentOf(dir / "out" / "target"), bytes);
                } else {
                    EXPECT_EQ(result, -1);
                    EXPECT_EQ(files.lastFileError(), restore::kTargetKeptError);
                    EXPECT_EQ(contentOf(dir / "out" / "target"),
                              c.appears ? QByteArray("appeared") : QByteArray("<missing>"));
                }
                EXPECT_EQ(namesIn(dir / "out"), c.taken || c.appears
                                                    ? std::set<std::string>{"target"}
                                                    : std::set<std::string>{});
            }
        }
    }
}

// Pieces go into the joined file through the descriptor the join opened: a whole join gives
// the target every piece in order, and a stopped append leaves the file as long as before.
TEST_F(FileLibraryTest, AJoinAppendsEveryPieceInOrder) {
    writeFile(dir / "one", pattern(kCopyBlockSize + 10, '1'));
    writeFile(dir / "two", pattern(20, '2'));
    FileLibrary files(nativeOnly);
    restore::JoinFile joined;
    ASSERT_EQ(files.createJoinFile(inOut("target"), joined), 0);
    ASSERT_EQ(files.appendToJoinFile(q(dir / "one"), joined, {}), 0);
    Progress stopping;
    stopping.stopAt = 1;
    EXPECT_NE(files.appendToJoinFile(q(dir / "two"), joined, stopping.callback()), 0);
    EXPECT_EQ(files.lastFileError(), -ECANCELED);
    EXPECT_EQ(fs::file_size(dir / "out" / temporaryNameOf("target")), kCopyBlockSize + 10);
    ASSERT_EQ(files.appendToJoinFile(q(dir / "two"), joined, {}), 0);
    ASSERT_EQ(files.finishJoinFile(joined, kCopyBlockSize + 30, 1'234'567'890), 0);
    EXPECT_EQ(contentOf(dir / "out" / "target"),
              pattern(kCopyBlockSize + 10, '1') + pattern(20, '2'));
    EXPECT_EQ(namesIn(dir / "out"), std::set<std::string>{"target"});
}

TEST_F(FileLibraryTest, ZipArchivesAreKnownByTheirFirstBytes) {
    const struct {
        const char* name;
        QByteArray content;
        bool zip;
    } cases[] = {
        {"local file header", QByteArray("PK\x03\x04rest", 8), true},
        {"empty archive", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), true},
        {"text", "VORKAN2.0\tjob\r\n", false},
        {"short", "PK", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        writeFile(dir / c.name, c.content);
        EXPECT_EQ(FileLibrary::isZipArchive(q(dir / c.name), nativeOnly), c.zip) << c.name;
    }
    EXPECT_FALSE(FileLibrary::isZipArchive(q(dir / "missing"), nativeOnly));
    EXPECT_FALSE(FileLibrary::isZipArchive(q(dir / "out"), nativeOnly));
}

} // namespace
