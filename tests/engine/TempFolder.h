#pragma once
// A private temporary folder for fixture trees, removed with everything in it.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

    // Each creates the missing parent folders and returns the full path.
    std::string writeFile(const std::string& relative, const std::string& content);
    std::string makeFolder(const std::string& relative);
    std::string makeSparseFile(const std::string& relative, std::uint64_t size);
    std::string makeFifo(const std::string& relative);
    std::string makeSymlink(const std::string& relative, const std::string& target);
    // Sets the last-write time, seconds since the epoch.
    void setModified(const std::string& relative, std::int64_t utcSeconds);

private:
    std::filesystem::path path_;
};

} // namespace testing_support
