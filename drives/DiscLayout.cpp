#include "drives/DiscWalks.h"

#include "core/files/FileHelpers.h"
#include "core/interfaces/MainView.h"
#include "core/system/EventPump.h"
#include "drives/Engine.h"
#include "job/plan/DiscPath.h"
#include "job/plan/DiscPlan.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace drives {

namespace {

using job::PlanRow;
using job::PlanRowType;

constexpr std::int64_t kBlockBytes = 2048;
constexpr std::int64_t kGiB = 1'073'741'824;
constexpr int kProgressRows = 10;
const std::string kRoot = "\\";

// The folder that holds a row's entry: its name up to the "\" before the leaf, without that
// "\" (Photos\2023 for Photos\2023\a.jpg); the root for a name without one.
std::string entryFolder(std::string_view name) {
    const std::string_view parent = job::discpath::parentWithSeparator(name);
    if (parent.empty())
        return kRoot;
    return std::string(job::discpath::withoutTrailingSeparator(parent));
}

void addFolder(Engine& engine, const PlanRow& row) {
    const std::string name = row.name;
    if (row.flag == job::RowFlag::TopLevel) {
        engine.createDir(kRoot.c_str(),
                         std::string(job::discpath::withoutTrailingSeparator(name)).c_str());
        return;
    }
    // The parent keeps its "\" (Photos\ for Photos\2023\), which the engine ignores; ""
    // is the root.
    const std::string parent(job::discpath::parentWithSeparator(name));
    const std::string leaf(job::discpath::leaf(name));
    engine.createDir(parent.c_str(), leaf.c_str());
}

void addFile(Engine& engine, const PlanRow& row) {
    const std::string sourcePath = row.sourcePath.str();
    const char* source = sourcePath.c_str();
    const std::string name = row.name;
    if (row.type == PlanRowType::File) {
        if (row.flag == job::RowFlag::TopLevel) {
            engine.insertFileWithName(kRoot.c_str(), source, name.c_str(), "", 0, 0, 0, 0);
            return;
        }
        const std::string leaf(job::discpath::leaf(name));
        engine.insertFileWithName(entryFolder(name).c_str(), source, leaf.c_str(), "", 0, 0, 0, 0);
        return;
    }
    // A piece: the byte range StartPos..EndPos (from 1, inclusive) of its source, which
    // starts on a sector boundary, in whole GiB and the bytes beyond.
    const std::string entry =
        job::discpath::withPieceNumber(job::discpath::leaf(name), row.splitNo);
    const std::int64_t size = row.endPos - row.startPos + 1;
    const auto startBlock = static_cast<std::int32_t>((row.startPos - 1) / kBlockBytes);
    const auto sizeGiB = static_cast<std::int32_t>(size / kGiB);
    const auto sizeBytes = static_cast<std::int32_t>(size - std::int64_t{sizeGiB} * kGiB);
    engine.insertFileWithName(entryFolder(name).c_str(), source, entry.c_str(), "", -1, startBlock,
                              sizeBytes, sizeGiB);
}

} // namespace

int layoutDiscRows(const DiscWalkServices& s, const job::DiscPlan& plan, int n) {
    const auto rows = plan.discRows(n);
    const auto total = static_cast<std::int64_t>(rows.size());
    int fileRows = 0;
    std::int64_t done = 0;
    for (const PlanRow& row : rows) {
        if (row.isFolderLike()) {
            addFolder(s.engine, row);
        } else {
            ++fileRows;
            if (core::fileExists(QString::fromStdString(row.sourcePath)))
                addFile(s.engine, row);
        }
        ++done;
        if (done % kProgressRows == 0) {
            const int percent = static_cast<int>(done * 100 / total);
            s.view.setProgressCaption(core::ActionPage::Backup, QString::number(percent) + u'%');
            s.view.setProgressBar(core::ActionPage::Backup, percent);
        }
        s.pump.processEvents();
    }
    return fileRows;
}

} // namespace drives
