/*
 * Turns a DiscPlan and the job options into the texts of the disc analysis window: the totals, a
 * label and filling for each disc, and the rows of a disc's files. Everything is computed from the
 * plan on each call and nothing is cached. The plan is held by reference, so it must outlive the
 * analysis, while the options are copied.
 */
#include "job/DiscAnalysis.h"

#include "core/texts/DateTexts.h"
#include "core/texts/PathParts.h"
#include "core/texts/SizeText.h"
#include "job/DiscLabel.h"
#include "job/plan/DiscPlan.h"
#include "job/plan/Timestamp.h"

namespace job {

namespace {

const QString kInstallerSource = QStringLiteral("Mendloft Installer");

QString sizeText(std::int64_t bytes) {
    return core::formatByteSize(true, bytes);
}

} // namespace

DiscAnalysis::DiscAnalysis(const DiscPlan& plan, const JobOptions& options,
                           const QString& installerName)
    : plan_(plan), options_(options), installerName_(installerName.toStdString()) {}

DiscAnalysisTotals DiscAnalysis::totals() const {
    // A plan with no bytes shows 0 discs whatever discCount says.
    return {discTypeName(options_.discType),
            QString::number(plan_.totalBytes > 0 ? plan_.discCount : 0),
            QString::number(plan_.totalFileCount), QString::number(plan_.splitSources),
            sizeText(plan_.totalBytes)};
}

bool DiscAnalysis::labelMode() const {
    return options_.burnBackupIndex || plan_.splitSources > 0;
}

std::vector<DiscAnalysisDisc> DiscAnalysis::discs() const {
    const std::int64_t capacity = discCapacity(static_cast<int>(options_.discType));
    std::vector<DiscAnalysisDisc> discs;
    for (int n = 1; n <= plan_.discCount; ++n) {
        const std::int64_t size = plan_.discSize(n);
        // Integer percent of capacity; a disc under one percent, for example a single byte,
        // computes 0 and is shown as 1.
        const int percent = static_cast<int>(size * 100 / capacity);
        discs.push_back({n, discLabel(n, labelMode(), options_.jobName), sizeText(size),
                         percent > 0 ? percent : 1});
    }
    return discs;
}

std::vector<std::size_t> DiscAnalysis::fileRows(int disc) const {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < plan_.rows.size(); ++i) {
        const PlanRow& row = plan_.rows[i];
        // Only File and Piece rows are listed; other plan row types are skipped.
        if (row.disc == disc && (row.type == PlanRowType::File || row.type == PlanRowType::Piece))
            rows.push_back(i);
    }
    return rows;
}

DiscAnalysisFile DiscAnalysis::file(std::size_t planRow, bool showPath) const {
    const PlanRow& row = plan_.rows.at(planRow);
    const QString name = QString::fromStdString(row.name);
    DiscAnalysisFile file{showPath ? name : core::kDiscPath.fileNamePart(name), sizeText(row.size),
                          core::fileDateText(QString::fromStdString(timestamp::text(row.modified))),
                          QString(), QString::fromStdString(row.sourcePath)};
    // In label mode the first plan row is the backup index, which has no source path to show.
    if (planRow == 0 && labelMode()) {
        file.note = QStringLiteral("Backup Index");
        file.sourcePath.clear();
    } else if (row.type == PlanRowType::Piece) {
        file.note = QStringLiteral("Split File");
        // Pieces get their split number as a three-digit suffix: splitNo 2 turns "movie.avi" into
        // "movie.avi.002".
        file.name += QStringLiteral(".%1").arg(row.splitNo, 3, 10, QLatin1Char('0'));
    } else if (planRow <= 1 && row.name == installerName_) {
        file.note = QStringLiteral("Restore Tool");
        file.sourcePath = kInstallerSource;
    }
    return file;
}

} // namespace job
