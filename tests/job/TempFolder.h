/*
 * Makes a uniquely named folder under the system temporary directory with mkdtemp and deletes it,
 * with all it holds, when the object goes out of scope. The helpers build paths under it and
 * create files or folders there, making missing parent folders first.
 */
#pragma once
// A scratch folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace jobtest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jobtest-XXXXXX").string();
        // If mkdtemp fails, path_ stays empty.
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner permissions are added back first so that entries a test made read-only or
        // unreadable can still be deleted. Errors are ignored so the destructor cannot throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes `size` bytes into `name` (folders made as needed).
    std::string file(const std::string& name, std::size_t size = 0) const {
        const std::string full = *this / name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The temporary stream writes `size` copies of 'x' and closes at the end of the statement,
        // before the path is returned.
        std::ofstream(full, std::ios::binary) << std::string(size, 'x');
        return full;
    }
    std::string folder(const std::string& name) const {
        const std::string full = *this / name;
        std::filesystem::create_directories(full);
        return full;
    }

private:
    std::string path_;
};

} // namespace jobtest
