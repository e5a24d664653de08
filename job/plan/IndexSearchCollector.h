#pragma once
// The listing handler of the restore's index search: every backup index file found on a
// drive adds its record (drive letter, file name and the index's job-and-stamp text) to the
// found-index list; folders are passed over.

#include "job/plan/FoundIndex.h"
#include "job/plan/PlanProgress.h"
#include "job/plan/RunFlags.h"
#include "job/plan/SourceLister.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace job {

class IndexSearchCollector final : public ListSink {
public:
    // `letter`: the drive being searched. Found entries are appended to `foundIndexList`.
    IndexSearchCollector(char letter, std::vector<FoundIndex>& foundIndexList,
                         PlanProgress& progress, RunFlags& flags);

    ListControl onEntry(const ListedEntry& entry) override;
    void onUnreadableFolder(std::string_view, int) override {}

    // The job-and-stamp text of an index file name ("_VORKAN{Weekly(2009-12-01-10-30-F)}.bdx"
    // gives "Weekly(2009-12-01-10-30-F)"); nothing for names of 12 characters or fewer.
    static std::optional<std::string> indexId(std::string_view fileName);

private:
    char letter_;
    std::vector<FoundIndex>& foundIndexList_;
    PlanProgress& progress_;
    RunFlags& flags_;
};

} // namespace job
