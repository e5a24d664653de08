#pragma once
// Backup index files for the index reading tests: index texts in the writer's layout, and
// zip archives of them made with libzip in every form a reader meets (AES, the traditional
// encryption, none).

#include <QString>

#include <string>
#include <vector>

namespace restoretest {

inline const std::string kPassword = "QX5RTM";

// A header line and entries, each line ended by CR LF.
std::string indexText(const std::string& jobName = "Photos",
                      const std::vector<std::string>& names = {"Photos\\", "Photos\\a.jpg",
                                                               "Photos\\b c.txt"});

// One TAB-separated line of ten fields ended by CR LF: "2", name, origin, size, "2", date,
// and four empty or disc fields.
std::string entryLine(const std::string& name, const std::string& origin = "");

enum class Encryption { None, Traditional, Aes256 };

// Writes a zip archive at `path` holding `content` under `entryName`.
void writeArchive(const std::string& path, const std::string& entryName, const std::string& content,
                  Encryption encryption = Encryption::Aes256,
                  const std::string& password = kPassword);

// An entry of an archive: its name and content.
struct ArchiveEntry {
    std::string name;
    std::string content;
};

// Writes a zip archive at `path` holding the entries in their order.
void writeArchive(const std::string& path, const std::vector<ArchiveEntry>& entries,
                  Encryption encryption = Encryption::Aes256,
                  const std::string& password = kPassword);

void writeBytes(const std::string& path, const std::string& content);
std::string readBytes(const std::string& path);

} // namespace restoretest
