#pragma once
// The backup index's name on disc and its two work files.

#include <ctime>
#include <string>

namespace job {

struct IndexNames {
    std::string indexName;        // "_VORKAN{" + job + "(" + stamp + ")}.bdx", on disc 1
    std::string indexTextPath;    // work folder + indexName: the text, then the archive
    std::string indexArchivePath; // work folder + the same stem + ".zip"

    // stamp = "yyyy-mm-dd-hh-nn-" + "F" (full) or "D" (differential), local time.
    static IndexNames make(const std::string& jobName, std::time_t backupTime, bool differential,
                           const std::string& workFolder);
    // True when the name is one file name the work folder and a disc can hold.
    bool usable() const;
};

} // namespace job
