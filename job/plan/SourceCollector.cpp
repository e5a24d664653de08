#include "job/plan/SourceCollector.h"

#include "base/LargePages.h"
#include "job/plan/DiscPath.h"
#include "job/plan/NativePath.h"
#include "job/plan/PlanConstants.h"
#include "job/plan/Timestamp.h"

namespace job {

namespace {

constexpr std::time_t kSecondsPerDay = 86'400;

// A large collection reserves the most rows a plan can hold at once, instead of doubling its
// storage again and again (each doubling moves every row into fresh memory), and asks for
// large pages behind it: the rows of a million entries are over 100 MiB written for the first
// time, and small pages make that first write cost about twice as much. Only the rows
// written take memory. The headroom covers the pieces, repeated folders, index and installer
// rows the disc plan adds.
constexpr std::size_t kLargeCollection = 4'096;
constexpr std::size_t kPlanHeadroom = 65'536;

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

SourceCollector::SourceCollector(SourceLister& lister, const PlannerHost& host, ScanMode mode)
    : lister_(lister), host_(host), notices_(host, mode) {}

std::vector<std::string> SourceCollector::splitMasks(const std::string& text) {
    std::vector<std::string> masks;
    std::string_view rest = trimmed(text);
    while (!rest.empty()) {
        const std::size_t cut = rest.find(';');
        const std::string_view mask = trimmed(rest.substr(0, cut));
        if (!mask.empty())
            masks.emplace_back(mask);
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return masks;
}

std::uint32_t SourceCollector::excludedAttributes(const PlanJob& job) {
    std::uint32_t mask = kAttrVolume | kAttrDevice;
    if (!job.keepReadOnly)
        mask |= kAttrReadOnly;
    if (!job.keepHidden)
        mask |= kAttrHidden;
    if (!job.keepSystem)
        mask |= kAttrSystem;
    if (!job.keepCompressed)
        mask |= kAttrCompressed;
    return mask;
}

ListRequest SourceCollector::commonRequest(const PlanJob& job, std::time_t backupTime) {
    ListRequest common;
    common.excludeMasks = splitMasks(job.excludeText);
    // No date limit unless a positive day count is given: files dated before 1980 are
    // common on Linux and must not silently drop out of every backup.
    if (job.dateFilterDays > 0)
        common.minModified =
            backupTime - static_cast<std::time_t>(job.dateFilterDays) * kSecondsPerDay;
    common.excludedAttributes = excludedAttributes(job);
    return common;
}

bool SourceCollector::prepareFileItem(const std::string& src, const std::string& leaf,
                                      ListRequest& request) {
    const std::string parent = nativepath::parentFolder(src);
    const std::optional<SourceInfo> parentInfo =
        parent.empty() ? std::nullopt : lister_.probe(parent);
    if (!parentInfo || !parentInfo->folder) {
        notices_.sourceNotFound(src);
        return false;
    }
    topFolderPrefix_.clear();
    entryFlag_ = RowFlag::TopLevel;
    request.baseFolder = parent;
    request.includeSubfolders = false;
    request.exactName = leaf;
    return true;
}

void SourceCollector::prepareFolderItem(const PlanJobItem& item, const std::string& leaf,
                                        const SourceInfo& info, ListRequest& request) {
    // The folder's own time is not a filter: it does not change when a file in it is edited.
    topFolderPrefix_ = leaf + discpath::kSeparator;
    PlanRow& own = out_->rows.emplace_back();
    own.flag = RowFlag::TopLevel;
    own.name = topFolderPrefix_;
    own.type = PlanRowType::Folder;
    own.modified = timestamp::compact(info.modified);
    entryFlag_ = RowFlag::Nested;
    request.baseFolder = item.sourcePath;
    request.includeSubfolders = item.includeSubfolders;
}

SourceCollector::Result SourceCollector::collect(const PlanJob& job, const PlanSettings& settings,
                                                 std::time_t backupTime, CollectedSources& out) {
    out = CollectedSources{};
    out_ = &out;
    rowLimitReached_ = false;
    nameRefused_ = false;
    discFolders_.clear();
    differential_ = job.differential;
    out.omitTopFolder = job.items.size() == 1 && settings.excludeTopFolder;
    const ListRequest common = commonRequest(job, backupTime);
    const std::vector<std::string> includeMasks = splitMasks(job.includeText);

    Result result = Result::Collected;
    for (const PlanJobItem& item : job.items) {
        const std::string& src = item.sourcePath;
        host_.progress.setItem(nativepath::displayText(src));
        // An item is listed by its full path only: whatever the working folder holds is no
        // source of the job.
        const std::optional<SourceInfo> info =
            nativepath::isFull(src) ? lister_.probe(src) : std::nullopt;
        if (!info) {
            notices_.sourceNotFound(src);
            continue;
        }
        if (host_.flags.stopRequested())
            return Result::Stopped;
        if (!info->folder)
            out.omitTopFolder = false;
        const std::string leaf(nativepath::fileName(src));
        if (leaf.empty() || !discpath::isIndexableName(leaf)) {
            askAboutName(src);
            if (endsAfterItem(result))
                return result;
            continue;
        }
        ListRequest request = common;
        if (info->folder) {
            prepareFolderItem(item, leaf, *info, request);
            request.includeMasks = includeMasks;
        } else if (!prepareFileItem(src, leaf, request)) {
            continue;
        }
        lister_.list(request, *this);
        if (endsAfterItem(result))
            return result;
    }

    host_.progress.setItem("");
    if (out.omitTopFolder && out.rows.size() == 1)
        out.rows.clear();
    return out.rows.empty() ? Result::NothingToBackUp : Result::Collected;
}

bool SourceCollector::endsAfterItem(Result& result) {
    host_.progress.letEventsThrough();
    if (rowLimitReached_) {
        notices_.rowLimit();
        result = Result::RowLimit;
        return true;
    }
    if (host_.flags.stopRequested() || nameRefused_) {
        result = Result::EndedEarly;
        return true;
    }
    return false;
}

bool SourceCollector::askAboutName(const std::string& path) {
    if (host_.progress.ignoreUnsupportedName(nativepath::displayText(path)))
        return true;
    nameRefused_ = true;
    return false;
}

ListControl SourceCollector::onEntry(const ListedEntry& entry) {
    if (!entry.excluded) {
        if (entry.unrepresentable)
            askAboutName(std::string(entry.sourcePath));
        else
            addEntry(entry);
    }
    // Events are let through after every entry, whatever ends the listing.
    if (host_.yieldAndCheckStop() || rowLimitReached_ || nameRefused_) {
        host_.progress.letEventsThrough();
        return ListControl::Abort;
    }
    return ListControl::Continue;
}

void SourceCollector::addEntry(const ListedEntry& entry) {
    const bool file = !entry.folder;
    if (file && differential_ &&
        !host_.archive.hasArchiveAttribute(std::string(entry.sourcePath), entry.stamp))
        return;
    if (out_->rows.size() == kLargeCollection) {
        out_->rows.reserve(kRowLimit + kPlanHeadroom);
        base::preferLargePages(out_->rows.data(), out_->rows.capacity() * sizeof(PlanRow));
    }
    PlanRow& row = out_->rows.emplace_back();
    if (out_->rows.size() >= kRowLimit)
        rowLimitReached_ = true;
    row.flag = entryFlag_;
    row.name = sharedDiscName(entry.name);
    row.modified = timestamp::compact(entry.modified);
    if (file) {
        row.type = PlanRowType::File;
        row.size = entry.size;
        row.sourcePath = sharedSourcePath(entry.sourcePath);
        row.sourceStamp = entry.stamp.digest();
        out_->totalBytes += entry.size;
    } else {
        row.type = PlanRowType::Folder;
    }
}

SourcePath SourceCollector::sharedSourcePath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return SourcePath(SharedText(), path);
    const std::string_view folder = path.substr(0, slash);
    if (!lastFolder_.isSet() || lastFolder_.view() != folder)
        lastFolder_ = SharedText(folder);
    return SourcePath(lastFolder_, path.substr(slash + 1));
}

DiscName SourceCollector::sharedDiscName(std::string_view name) {
    const std::string_view prefix = out_->omitTopFolder ? std::string_view() : topFolderPrefix_;
    std::string& folder = folderScratch_;
    if (discpath::withoutTrailingSeparator(name).empty()) {
        folder.assign(prefix);
        folder += name;
        DiscName whole;
        whole = folder;
        return whole;
    }
    const std::string_view parent = discpath::parentWithSeparator(name);
    const std::string_view own = name.substr(parent.size());
    if (prefix.empty() && parent.empty())
        return DiscName(SharedText(), own);
    // Most entries lie in the folder of the entry before them: that is checked in place,
    // without writing out the folder's path.
    const std::size_t length = prefix.size() + parent.size();
    const auto folderStartsWith = [prefix, parent](std::string_view text) {
        if (text.size() <= prefix.size())
            return prefix.starts_with(text);
        return text.starts_with(prefix) && parent.starts_with(text.substr(prefix.size()));
    };
    while (!discFolders_.empty()) {
        const std::string_view last = discFolders_.back().view();
        const bool inLast = last.size() <= length && folderStartsWith(last);
        if (inLast && last.size() == length)
            return DiscName(discFolders_.back(), own);
        if (inLast)
            break;
        discFolders_.pop_back();
    }
    folder.assign(prefix);
    folder += parent;
    return DiscName(discFolders_.emplace_back(folder), own);
}

void SourceCollector::onUnreadableFolder(std::string_view sourcePath, int error) {
    notices_.unreadableFolder(sourcePath, error);
}

} // namespace job
