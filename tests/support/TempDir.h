/*
 * Makes a uniquely named folder under TMPDIR (or /tmp when it is unset or empty) when constructed,
 * and deletes it recursively when destroyed; copying is deleted so one object owns the removal.
 */
#pragma once
// A private temporary folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/suite-test-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the created folder's path.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing out of the destructor; a failed
        // removal is silently ignored.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
