#include "job/plan/IndexSearchCollector.h"

#include "base/Utf.h"

namespace job {

IndexSearchCollector::IndexSearchCollector(char letter, std::vector<FoundIndex>& foundIndexList,
                                           PlanProgress& progress, RunFlags& flags)
    : letter_(letter), foundIndexList_(foundIndexList), progress_(progress), flags_(flags) {}

std::optional<std::string> IndexSearchCollector::indexId(std::string_view fileName) {
    if (base::codePointCount(fileName) <= 12)
        return std::nullopt;
    std::string_view t = fileName;
    if (t.front() == '_')
        t.remove_prefix(1);
    // Characters from the 8th on, without the last 5: the text between "VORKAN{" and "}.bdx".
    std::size_t start = 0;
    for (int skipped = 0; skipped < 7 && start < t.size(); ++skipped)
        base::decodeUtf8(t, start);
    std::size_t end = t.size();
    for (int dropped = 0; dropped < 5 && end > start; ++dropped) {
        --end;
        while (end > start && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80)
            --end;
    }
    return std::string(t.substr(start, end - start));
}

ListControl IndexSearchCollector::onEntry(const ListedEntry& entry) {
    // A listing reports folders as well; only a file can be an index.
    if (!entry.excluded && !entry.folder) {
        if (std::optional<std::string> id = indexId(entry.name))
            foundIndexList_.push_back({letter_, std::string(entry.name), std::move(*id)});
    }
    progress_.letEventsThrough();
    return flags_.stopRequested() ? ListControl::Abort : ListControl::Continue;
}

} // namespace job
