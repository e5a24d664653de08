#pragma once
// Source collection: lists every job item with the job's filters and turns each listed
// entry into a plan row, with the differential selection and the 1,000,000-entry limit.

#include "job/plan/CollectedSources.h"
#include "job/plan/PlanJob.h"
#include "job/plan/PlanNotices.h"
#include "job/plan/PlanSettings.h"
#include "job/plan/PlannerHost.h"
#include "job/plan/ScanMode.h"
#include "job/plan/SourceLister.h"

#include <ctime>
#include <string>
#include <vector>

namespace job {

class SourceCollector final : private ListSink {
public:
    enum class Result {
        Collected,       // rows to plan
        NothingToBackUp, // no rows
        RowLimit,        // the 1,000,000th entry ended the listing; the rows collected so far
        EndedEarly,      // Stop during the listing, or a name the user would not leave out;
                         // the rows collected so far
        Stopped,         // Stop seen before an item was listed
    };

    SourceCollector(SourceLister& lister, const PlannerHost& host, ScanMode mode);

    Result collect(const PlanJob& job, const PlanSettings& settings, std::time_t backupTime,
                   CollectedSources& out);

    // ";"-separated masks: the text and each mask trimmed, empty masks dropped.
    static std::vector<std::string> splitMasks(const std::string& text);
    // The excluded-attribute mask of the job's attribute boxes.
    static std::uint32_t excludedAttributes(const PlanJob& job);

private:
    ListControl onEntry(const ListedEntry& entry) override;
    void onUnreadableFolder(std::string_view sourcePath, int error) override;

    static ListRequest commonRequest(const PlanJob& job, std::time_t backupTime);
    bool prepareFileItem(const std::string& src, const std::string& leaf, ListRequest& request);
    void prepareFolderItem(const PlanJobItem& item, const std::string& leaf, const SourceInfo& info,
                           ListRequest& request);
    void addEntry(const ListedEntry& entry);
    // The source path of a listed file, its folder shared with the files listed before it.
    SourcePath sharedSourcePath(std::string_view path);
    // The disc name of a listed entry (`name` relative to the item's folder), its folder
    // shared with the other entries listed in it.
    DiscName sharedDiscName(std::string_view name);
    // Whether the user leaves out a name the backup cannot take; a refusal ends the collection.
    bool askAboutName(const std::string& path);
    // What follows an item: nothing (false) or the end of the collection (true).
    bool endsAfterItem(Result& result);

    SourceLister& lister_;
    const PlannerHost& host_;
    PlanNotices notices_;
    bool differential_ = false;
    CollectedSources* out_ = nullptr;
    bool rowLimitReached_ = false;
    bool nameRefused_ = false;
    std::string topFolderPrefix_;
    RowFlag entryFlag_ = RowFlag::Nested;
    SharedText lastFolder_; // of the last file listed
    // The disc folders of the last entry listed and of the folders above it, outermost
    // first: a pre-order listing meets a folder's entries while it is on this chain.
    std::vector<SharedText> discFolders_;
    std::string folderScratch_;
};

} // namespace job
