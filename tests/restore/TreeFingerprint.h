#pragma once
// Trees compared by content: every file and folder below a folder, each file as its size and
// a hash of its bytes, read in blocks so that files of gigabytes compare as well.

#include <map>
#include <string>

namespace restoretest {

// The size and a hash of `bytes`, which a failed comparison can show.
std::string fingerprint(const std::string& bytes);
// The fingerprint of the file's bytes.
std::string fileFingerprint(const std::string& path);

// Every file and folder below `folder`, as "path" -> fingerprint of its bytes ("path/" -> ""
// for a folder); files the restore left behind (its temporary files) included.
std::map<std::string, std::string> treeBelow(const std::string& folder);

// What differs between two such trees, the first `shown` paths, each on a line ("missing: ",
// "different: ", "left: " and the path), and how many in all when more: "" when they agree.
std::string treeDifferences(const std::map<std::string, std::string>& expected,
                            const std::map<std::string, std::string>& found, int shown = 10);

} // namespace restoretest
