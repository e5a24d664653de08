// The restore's file library over a real temporary folder: copies and appends with their
// block counts, stops and failures that leave the target as it was, the disk-full number,
// the file-in-use test, folder creation and the zip test, from native and disc sources.

#include "restore/FileLibrary.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedHelperHosts.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using restore::FileLibrary;
using restore::kCopyBlockSize;
using restore::kDiskFullError;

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

class FileLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMask_ = ::umask(022);
        fs::create_directory(dir / "out");
    }
    void TearDown() override { ::umask(previousMask_); }

    testsupport::TempDir dir;
    core::ScopedHelperHosts hosts;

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
        FileLibrary files;
        Progress progress;
        EXPECT_EQ(files.CopyFileWithProgress(q(source), q(target), progress.callback()), 0);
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
            FileLibrary files(c.diskRoom < 0 ? restore::WriteCall()
                                             : diskWithRoom(c.diskRoom, c.writeError));
            Progress progress;
            progress.stopAt = c.stopAt;
            EXPECT_NE(files.CopyFileWithProgress(q(source), q(target), progress.callback()), 0);
            EXPECT_EQ(files.LastFileError(), c.lastError);
            EXPECT_EQ(files.FileErrorText(files.LastFileError()), QString::fromUtf8(c.text));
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

    FileLibrary files;
    Progress progress;
    ASSERT_EQ(files.AppendFileWithProgress(q(piece), q(target), progress.callback()), 0)
        << "a missing target is created";
    EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(files.AppendFileWithProgress(q(piece), q(target), {}), 0);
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
        FileLibrary failing(c.diskRoom < 0 ? restore::WriteCall()
                                           : diskWithRoom(c.diskRoom, ENOSPC));
        Progress stopping;
        stopping.stopAt = c.stopAt;
        EXPECT_NE(failing.AppendFileWithProgress(q(piece), q(target), stopping.callback()), 0);
        EXPECT_EQ(failing.LastFileError(), c.lastError);
        EXPECT_EQ(contentOf(target), twice) << "cut back to its length before the call";

        const fs::path fresh = dir / "out" / "fresh";
        EXPECT_NE(failing.AppendFileWithProgress(q(piece), q(fresh), stopping.callback()), 0);
        EXPECT_FALSE(fs::exists(fresh)) << "a target the call created is removed";
    }
}

TEST_F(FileLibraryTest, TargetsAreNeverReachedThroughALink) {
    const fs::path source = dir / "source";
    writeFile(source, "new");
    const fs::path outside = dir / "outside";
    writeFile(outside, "keep");
    const fs::path link = dir / "out" / "link";
    fs::create_symlink(outside, link);

    FileLibrary files;
    EXPECT_NE(files.AppendFileWithProgress(q(source), q(link), {}), 0);
    EXPECT_EQ(contentOf(outside), "keep");
    // A copy replaces the link itself.
    EXPECT_EQ(files.CopyFileWithProgress(q(source), q(link), {}), 0);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(contentOf(link), "new");
    EXPECT_EQ(contentOf(outside), "keep");
}

TEST_F(FileLibraryTest, SourcesOnADiscAreReadThroughTheDiscAccess) {
    auto discs = std::make_shared<core::FakeDiscAccess>();
    discs->insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    const QByteArray content = pattern(kCopyBlockSize + 99, 'd');
    discs->addFile(u'E', QStringLiteral("\\Photos\\a.jpg"), content, 1'600'000'000);
    discs->addFile(u'E', QStringLiteral("\\Photos\\bad.jpg"), content, 1'600'000'000);
    discs->failReadsFrom(u'E', QStringLiteral("\\Photos\\bad.jpg"), kCopyBlockSize + 10);
    core::HelperHosts withDisc = core::ScopedHelperHosts::testHosts();
    withDisc.discs = discs;
    const core::ScopedHelperHosts installed(withDisc);

    FileLibrary files;
    const fs::path target = dir / "out" / "a.jpg";
    Progress progress;
    ASSERT_EQ(files.CopyFileWithProgress(QStringLiteral("E:\\PHOTOS\\A.JPG"), q(target),
                                         progress.callback()),
              0);
    EXPECT_EQ(progress.calls, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(contentOf(target), content);
    EXPECT_EQ(modifiedOf(target), 1'600'000'000);

    EXPECT_NE(files.CopyFileWithProgress(QStringLiteral("E:\\Photos\\bad.jpg"), q(target), {}), 0);
    EXPECT_EQ(files.LastFileError(), -EIO);
    EXPECT_EQ(contentOf(target), content);
    EXPECT_NE(files.AppendFileWithProgress(QStringLiteral("E:\\Photos\\bad.jpg"), q(target), {}),
              0);
    EXPECT_EQ(contentOf(target), content);

    EXPECT_NE(files.CopyFileWithProgress(QStringLiteral("E:\\Photos\\none.jpg"), q(target), {}), 0);
    EXPECT_EQ(files.LastFileError(), -ENOENT);
    EXPECT_NE(files.CopyFileWithProgress(q(target), QStringLiteral("E:\\copy.jpg"), {}), 0)
        << "a disc is never written";
    EXPECT_TRUE(FileLibrary::IsZipArchive(QStringLiteral("E:\\Photos\\a.jpg")) == false);
}

TEST_F(FileLibraryTest, AFileIsInUseWhileAnotherDescriptorIsOpen) {
    const fs::path file = dir / "file";
    writeFile(file, "content");
    EXPECT_EQ(FileLibrary::TestFileInUse(q(file)), -1);
    {
        const int writer = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(FileLibrary::TestFileInUse(q(file)), 0);
        ::close(writer);
    }
    EXPECT_EQ(FileLibrary::TestFileInUse(q(file)), -1) << "closed again";
    EXPECT_EQ(FileLibrary::TestFileInUse(q(dir / "missing")), -1);
    EXPECT_EQ(FileLibrary::TestFileInUse(q(dir / "out")), -1) << "a folder";
}

TEST_F(FileLibraryTest, FoldersAreCreatedWithTheirParents) {
    FileLibrary files;
    EXPECT_EQ(files.CreateFolderPath(q(dir / "out" / "a" / "b c" / "d")), 0);
    EXPECT_TRUE(fs::is_directory(dir / "out" / "a" / "b c" / "d"));
    EXPECT_EQ(files.CreateFolderPath(q(dir / "out" / "a")), 0) << "an existing folder";

    writeFile(dir / "out" / "plain", "x");
    EXPECT_LT(files.CreateFolderPath(q(dir / "out" / "plain" / "below")), 0);
    EXPECT_EQ(files.LastFileError(), -ENOTDIR);
    EXPECT_EQ(files.FileErrorText(files.LastFileError()), QStringLiteral("Not a directory"));
    EXPECT_LT(files.CreateFolderPath(q(dir / "out" / "plain")), 0) << "a file stands there";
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
        EXPECT_EQ(FileLibrary::IsZipArchive(q(dir / c.name)), c.zip) << c.name;
    }
    EXPECT_FALSE(FileLibrary::IsZipArchive(q(dir / "missing")));
    EXPECT_FALSE(FileLibrary::IsZipArchive(q(dir / "out")));
}

} // namespace
