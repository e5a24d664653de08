/*
 * Creates a uniquely named folder under the system temporary directory for one test's fixtures,
 * and builds files, folders, sparse files, FIFOs and symbolic links inside it by relative path.
 * Each builder joins the relative path to the folder, makes missing parent folders first and
 * returns the full path as a string. The destructor removes the folder and everything under it.
 */
#include "TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "dwtest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern holds the created folder's path afterwards;
    // failure throws, so no test runs without a folder.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps removal failures from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::writeFile(const std::string& relative, const std::string& content) {
    const fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written before
    // the path is returned.
    std::ofstream(full, std::ios::binary) << content;
    return full.string();
}

std::string TempFolder::makeFolder(const std::string& relative) {
    const fs::path full = path_ / relative;
    fs::create_directories(full);
    return full.string();
}

std::string TempFolder::makeSparseFile(const std::string& relative, std::uint64_t size) {
    const fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    const int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // ftruncate extends the empty file to size without writing data, so a 5 GiB source needs no
    // data blocks.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        throw std::runtime_error("cannot make a sparse file");
    close(fd);
    return full.string();
}

std::string TempFolder::makeFifo(const std::string& relative) {
    const fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    if (mkfifo(full.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO");
    return full.string();
}

std::string TempFolder::makeSymlink(const std::string& relative, const std::string& target) {
    const fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    fs::create_symlink(target, full);
    return full.string();
}

void TempFolder::setModified(const std::string& relative, std::int64_t utcSeconds) {
    const timespec times[2] = {{static_cast<time_t>(utcSeconds), 0},
                               {static_cast<time_t>(utcSeconds), 0}};
    // Sets both access and modification time; AT_SYMLINK_NOFOLLOW changes a link itself, not its
    // target. A failure is ignored.
    utimensat(AT_FDCWD, (path_ / relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace testing_support
