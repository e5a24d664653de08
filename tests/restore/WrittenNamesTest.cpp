// Which file or folder of a restore run a name leads to, on stand-in volumes that renumber their
// files and take names for one as exFAT and FAT do (by rules the stand-in writes itself): a name
// of another letter case or a short name of a file the run wrote, a file of the run under the
// name of an entry it took the place of, a folder reached under another name, and what is not
// the run's: a file of the same size and time listed under its own name, and a name the volume
// keeps apart.

#include "restore/WrittenNames.h"
#include "StandInVolume.h"
#include "tests/support/TempDir.h"

#include "base/UniqueFd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using restore::NameLook;
using restore::ReachedFolder;
using restore::WrittenItems;
using restore::WrittenNames;
using restoretest::StandInVolume;

// A volume that renumbers its files at every look.
const base::VolumeRules kRenumbering{.stableNumbers = false};

// One restore run into a folder of a stand-in volume.
class RunOnStandIn {
public:
    RunOnStandIn(const fs::path& target, const StandInVolume& volume)
        : target_(target), calls_(restore::withSystemCalls(volume.calls())),
          fd_(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        written.beginIn(QString::fromStdString(target.string()), fd_.get(), calls_);
    }

    // The folder at `relative` below the target, as a file's place reaches it.
    base::UniqueFd open(const std::string& relative) const {
        if (relative.empty())
            return base::UniqueFd(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
        base::UniqueFd folder(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
        std::string rest = relative;
        while (!rest.empty() && folder) {
            const std::size_t slash = rest.find('/');
            const std::string component = rest.substr(0, slash);
            folder = base::UniqueFd(calls_.openAt(folder.get(), component.c_str(),
                                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
            rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        }
        return folder;
    }

    NameLook look(const std::string& folder, const std::string& name) {
        const base::UniqueFd fd = open(folder);
        const QString path = QString::fromStdString(folder);
        return written.look({fd.get(), path, kRenumbering}, QByteArray::fromStdString(name));
    }

    // The run writes `bytes` as `name` in `folder` for `row`, through the volume: a temporary
    // file renamed onto the name, as the restore does (`rename`, when given, renames instead).
    void writeFile(const std::string& folder, const std::string& name, const std::string& bytes,
                   int row, const std::function<void(const fs::path& temporary)>& rename = {}) {
        const base::UniqueFd fd = open(folder);
        const QString path = QString::fromStdString(folder);
        const ReachedFolder reached{fd.get(), path, kRenumbering};
        const NameLook before = written.look(reached, QByteArray::fromStdString(name));
        const fs::path temporary = target_ / folder / ".restore-test.part";
        std::ofstream(temporary, std::ios::binary) << bytes;
        fs::last_write_time(temporary, kTime);
        struct stat status {};
        ASSERT_EQ(::stat(temporary.c_str(), &status), 0);
        if (rename)
            rename(temporary);
        else
            ASSERT_EQ(calls_.rename(fd.get(), ".restore-test.part", name.c_str(), 0), 0);
        written.keepFile(reached, QByteArray::fromStdString(name), base::FileStamp::of(status), row,
                         before);
    }

    // The run makes the folder `relative` (its parents standing) for `row`.
    void makeFolder(const std::string& relative, int row) {
        const std::size_t slash = relative.rfind('/');
        const std::string parent = slash == std::string::npos ? "" : relative.substr(0, slash);
        const base::UniqueFd above = open(parent);
        ASSERT_EQ(calls_.makeFolder(above.get(), relative.substr(slash + 1).c_str(), 0777), 0);
        const base::UniqueFd made = open(relative);
        const QString path = QString::fromStdString(relative);
        const int depth = static_cast<int>(std::count(relative.begin(), relative.end(), '/')) + 1;
        written.keepFolders(path, depth - 1, {made.get(), path, kRenumbering}, row, true);
    }

    static inline const fs::file_time_type kTime =
        fs::file_time_type::clock::now() - std::chrono::hours(24);

    WrittenNames written;

private:
    fs::path target_;
    restore::FileCalls calls_;
    base::UniqueFd fd_;
};

const StandInVolume kExfat{.foldsCase = true};
const StandInVolume kFat{.foldsCase = true, .dropsTrailingDots = true, .shortNames = true};

TEST(WrittenNames, ANameLeadsToTheRunsFileWhereverTheVolumeSaysSo) {
    struct Case {
        const char* name;
        StandInVolume volume;
        std::function<void(RunOnStandIn&)> before; // what stands there and what the run wrote
        std::string looked;                        // the name looked at, in the target folder
        bool exists;
        bool runs; // the run's file of row 1
    };
    const std::string bytes = "the same bytes";
    const Case cases[] = {
        {"another letter case beyond Latin-1", kExfat,
         [&](RunOnStandIn& run) { run.writeFile("", "Ạ.txt", bytes, 1); }, "ạ.txt", true, true},
        {"a short name", kFat,
         [&](RunOnStandIn& run) { run.writeFile("", "longfilename.txt", bytes, 1); },
         "LONGFI~1.TXT", true, true},
        {"a trailing dot", kFat, [&](RunOnStandIn& run) { run.writeFile("", "x.txt", bytes, 1); },
         "x.txt.", true, true},
        {"a name the volume keeps apart", kExfat,
         [&](RunOnStandIn& run) { run.writeFile("", "ı.txt", bytes, 1); }, "I.txt", false, false},
        {"a file of the same size and time that stood there under its own name", kExfat,
         [&](RunOnStandIn& run) {
             run.writeFile("", "a.txt", bytes, 1, [](const fs::path& temporary) {
                 fs::copy_file(temporary, temporary.parent_path() / "copy.txt");
                 fs::last_write_time(temporary.parent_path() / "copy.txt", RunOnStandIn::kTime);
                 fs::rename(temporary, temporary.parent_path() / "a.txt");
             });
         },
         "copy.txt", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir dir;
        RunOnStandIn run(dir.path(), c.volume);
        c.before(run);
        const NameLook seen = run.look("", c.looked);
        EXPECT_EQ(seen.exists, c.exists);
        EXPECT_EQ(seen.owner, c.runs ? std::optional(WrittenItems::Owner{1, 0}) : std::nullopt);
    }
}

// A file of the run replaced an entry the folder listed under another letter case: the name of
// that entry leads to the run's file, whether the volume gave the entry the new name or kept
// the old one.
TEST(WrittenNames, ARunsFileThatTookAnEntrysPlaceHoldsItsOldName) {
    for (const bool keepsOldName : {true, false}) {
        SCOPED_TRACE(keepsOldName ? "the old name kept" : "the new name taken");
        const testsupport::TempDir dir;
        std::ofstream(dir / "README.TXT") << "an older file of the user's";
        RunOnStandIn run(dir.path(), kExfat);
        run.writeFile("", "Readme.txt", "the backup's", 1, [&](const fs::path& temporary) {
            if (keepsOldName) {
                fs::rename(temporary, dir / "README.TXT");
            } else {
                fs::remove(dir / "README.TXT");
                fs::rename(temporary, dir / "Readme.txt");
            }
        });
        EXPECT_EQ(run.look("", "README.TXT").owner, (WrittenItems::Owner{1, 0}));
    }
}

// A folder reached under a name its parent does not list is the listed one of the same size,
// time and entries; a file named as a folder of the run leads to that folder; a folder that
// cannot be told apart from the ones it may be holds the names of the run in each of them.
TEST(WrittenNames, AFolderReachedUnderAnotherNameIsToldApart) {
    const testsupport::TempDir dir;
    RunOnStandIn run(dir.path(), kExfat);
    run.makeFolder("Ạ", 1);
    run.makeFolder("B", 2);
    run.writeFile("Ạ", "n.txt", "bytes of n", 3);
    // Alike in size and time, not in what they hold.
    for (const char* folder : {"Ạ", "B"})
        fs::last_write_time(dir / folder, RunOnStandIn::kTime);

    EXPECT_EQ(run.look("ạ", "n.txt").owner, (WrittenItems::Owner{3, 0}));
    EXPECT_EQ(run.look("ạ", "N.TXT").owner, (WrittenItems::Owner{3, 0}));
    EXPECT_EQ(run.look("", "b").owner, (WrittenItems::Owner{2, 0}));
    EXPECT_FALSE(run.look("b", "n.txt").exists);

    // C and D hold the same: ones reached as c or d are not told apart.
    run.makeFolder("C", 4);
    run.makeFolder("D", 5);
    run.writeFile("C", "same.txt", "same bytes", 6);
    run.writeFile("D", "same.txt", "same bytes", 7);
    for (const char* folder : {"C", "D"})
        fs::last_write_time(dir / folder, RunOnStandIn::kTime);
    const std::optional<WrittenItems::Owner> owner = run.look("c", "same.txt").owner;
    ASSERT_TRUE(owner);
    EXPECT_TRUE(*owner == (WrittenItems::Owner{6, 0}) || *owner == (WrittenItems::Owner{7, 0}));
}

// A million files in ten thousand folders of a volume that renumbers its files, kept by their
// names and by their sizes and times: a few dozen bytes each.
TEST(WrittenNames, AMillionFilesOnAVolumeThatRenumbersInAFewDozenBytesEach) {
    const testsupport::TempDir dir;
    RunOnStandIn run(dir.path(), kExfat);
    constexpr int kFolders = 10'000;
    constexpr int kFiles = 1'000'000;
    int row = 0;
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = QStringLiteral("f%1").arg(f);
        run.written.keepFolders(folder, 0, {-1, folder, kRenumbering}, ++row, true);
        for (int n = 0; n < kFiles / kFolders; ++n) {
            const base::FileStamp stamp{0, 0, row, std::int64_t{row} * 1'000'000'000, 0};
            run.written.keepFile({-1, folder, kRenumbering}, QByteArray::number(n), stamp, ++row,
                                 {});
        }
    }
    EXPECT_LE(run.written.bytes() / kFiles, 64u) << run.written.bytes() << " bytes";
}

} // namespace
