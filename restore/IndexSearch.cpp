#include "restore/IndexSearch.h"

#include "base/MaskMatcher.h"
#include "core/discs/DiscAccess.h"
#include "core/program/ActionRun.h"
#include "core/program/RecorderSet.h"
#include "core/system/EventPump.h"
#include "job/plan/IndexSearchCollector.h"

namespace restore {

namespace {

// The collector lets events through and asks for a stop through the planner's interfaces.
class SearchHost final : public job::PlanProgress, public job::RunFlags {
public:
    SearchHost(core::EventPump& pump, const core::ActionRun& run) : pump_(pump), run_(run) {}

    void setPhase(const std::string&) override {}
    void setItem(const std::string&) override {}
    void letEventsThrough() override { pump_.processEvents(); }
    bool ignoreUnsupportedName(const std::string&) override { return true; }

    bool stopRequested() const override { return run_.stopRequested(); }

private:
    core::EventPump& pump_;
    const core::ActionRun& run_;
};

bool matchesIndexPattern(std::string_view name) {
    std::string_view patterns = kIndexFilePatterns;
    while (!patterns.empty()) {
        const std::size_t bar = patterns.find('|');
        if (base::matchesMask(name, patterns.substr(0, bar)))
            return true;
        patterns.remove_prefix(bar == std::string_view::npos ? patterns.size() : bar + 1);
    }
    return false;
}

// Lists the root of the disc in drive `letter` into the collector; false when the listing was
// stopped.
bool listDriveRoot(QChar letter, core::DiscAccess& discs, job::IndexSearchCollector& collector) {
    const auto root = discs.list(letter, QStringLiteral("\\"));
    if (!root)
        return true;
    for (const core::NamedDiscEntry& found : *root) {
        const std::string name = found.name.toStdString();
        job::ListedEntry entry;
        entry.name = name;
        entry.size = found.entry.size;
        entry.modified = static_cast<std::time_t>(found.entry.modifiedUtc);
        entry.folder = found.entry.isFolder;
        // Plain files matching a pattern; folders never are index files.
        entry.excluded = entry.folder || !matchesIndexPattern(name);
        if (collector.onEntry(entry) == job::ListControl::Abort)
            return false;
    }
    return true;
}

} // namespace

std::vector<job::FoundIndex> searchBackupIndexFiles(const core::RecorderSet& recorders,
                                                    core::DiscAccess& discs, core::EventPump& pump,
                                                    const core::ActionRun& run) {
    std::vector<job::FoundIndex> found;
    pump.processEvents();
    SearchHost host(pump, run);
    for (const core::Recorder& recorder : recorders) {
        const QChar letter = recorder.letter;
        // A recorder of no drive letter has no disc to read.
        if (!core::isDriveLetter(letter) || !discs.entry(letter, QStringLiteral("\\")))
            continue;
        job::IndexSearchCollector collector(static_cast<char>(letter.unicode()), found, host, host);
        const bool complete = listDriveRoot(letter, discs, collector);
        pump.processEvents();
        if (!complete)
            break;
    }
    return found;
}

core::DiscPlace indexFilePlace(const job::FoundIndex& found, core::DiscAccess& discs) {
    const QChar letter = QChar::fromLatin1(found.letter).toUpper();
    const QString id = QString::fromStdString(found.id);
    core::DiscPlace plain{letter, QStringLiteral("\\VORKAN{") + id + QStringLiteral("}.bdx")};
    if (discs.entry(letter, plain.pathOnDisc))
        return plain;
    core::DiscPlace underscored{letter,
                                QStringLiteral("\\_VORKAN{") + id + QStringLiteral("}.bdx")};
    // A disc's names are found as they were written: an index the search matched in another
    // letter case ("_vorkan{...}.bdx") is opened under the name the listing gave.
    const core::DiscPlace listed{letter, u'\\' + QString::fromStdString(found.fileName)};
    if (!found.fileName.empty() && !discs.entry(letter, underscored.pathOnDisc) &&
        discs.entry(letter, listed.pathOnDisc))
        return listed;
    return underscored;
}

} // namespace restore
