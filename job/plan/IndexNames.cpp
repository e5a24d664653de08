/*
 * Builds the index file name from the job name and the local backup time, and the two work-folder
 * paths that share its stem. `usable` checks that the name is a single indexable file name.
 */
#include "job/plan/IndexNames.h"

#include "job/plan/DiscPath.h"
#include "job/plan/NativePath.h"

#include <cstdio>

namespace job {

namespace {

constexpr std::size_t kFileNameMax = 255;

} // namespace

IndexNames IndexNames::make(const std::string& jobName, std::time_t backupTime, bool differential,
                            const std::string& workFolder) {
    std::tm local{};
    // `localtime_r` uses the local time zone.
    localtime_r(&backupTime, &local);
    char stamp[40];
    // For example, 2009-12-01 10:30, full, gives "2009-12-01-10-30-F".
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d-%02d-%c", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  differential ? 'D' : 'F');
    const std::string stem = "_VORKAN{" + jobName + "(" + stamp + ")}";
    IndexNames names;
    names.indexName = stem + ".bdx";
    names.indexTextPath = nativepath::join(workFolder, names.indexName);
    names.indexArchivePath = nativepath::join(workFolder, stem + ".zip");
    return names;
}

bool IndexNames::usable() const {
    // The job name is part of a file name: it must not add a folder level here or on disc.
    return !indexName.empty() && indexName.size() + 4 <= kFileNameMax &&
           indexName.find('/') == std::string::npos && indexName.find('\0') == std::string::npos &&
           discpath::isIndexableName(indexName);
}

} // namespace job
