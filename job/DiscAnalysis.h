#pragma once
// What the disc analysis window shows of a plan: the totals, one row per planned disc with
// its label and filling, and the files of one disc. Texts are made on demand, so a disc of
// many files is listed without formatting them all.

#include "job/JobOptions.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace job {

struct DiscPlan;

struct DiscAnalysisTotals {
    QString discType;
    QString discNumber;
    QString fileNumber;
    QString fileToSplit;
    QString totalDataSize;
};

struct DiscAnalysisDisc {
    int number = 0;
    QString label;
    QString imageSize;
    int percent = 0; // of the disc type's capacity, at least 1; may pass 100
};

struct DiscAnalysisFile {
    QString name;
    QString size;
    QString modified;
    QString note;
    QString sourcePath;
};

class DiscAnalysis {
public:
    // installerName: the restore kit installer's name on disc (core::kRestoreKitInstallerName).
    DiscAnalysis(const DiscPlan& plan, const JobOptions& options, const QString& installerName);

    const QString& jobName() const { return options_.jobName; }
    DiscAnalysisTotals totals() const;
    // The discs carry "Backup #n" labels and the plan's first row is the backup index.
    bool labelMode() const;
    std::vector<DiscAnalysisDisc> discs() const;

    // The plan rows listed for disc n (files and split pieces), in plan order.
    std::vector<std::size_t> fileRows(int disc) const;
    // The texts of one of those rows; showPath: the name with its folders on the disc.
    DiscAnalysisFile file(std::size_t planRow, bool showPath) const;

private:
    const DiscPlan& plan_;
    JobOptions options_;
    std::string installerName_;
};

} // namespace job
