#include "job/PlanInputs.h"

#include "core/program/ProgramContext.h"
#include "core/settings/ProgramSettings.h"
#include "job/InstallerFile.h"

#include <QFile>

namespace job {

namespace {

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

PlanJob toPlanJob(const JobSnapshot& snapshot) {
    const JobOptions& options = snapshot.options;
    PlanJob plan;
    plan.items.reserve(snapshot.items.size());
    for (const JobItem& item : snapshot.items) {
        // The planner lists files of this machine only, by their full paths. A place on a disc
        // and text that names no place are refused before a run (RefusedItems.h); their texts
        // are never paths here, where "E:\x" or "x.txt" would name a file of the working folder.
        const QString* path = item.source ? std::get_if<QString>(&*item.source) : nullptr;
        if (path && core::isNativePath(*path))
            plan.items.push_back({native(*path), item.includeSubfolders});
    }
    plan.jobName = options.jobName.toStdString();
    plan.discType = static_cast<int>(options.discType);
    plan.differential = options.backupType == BackupType::Differential;
    plan.splitAndSpan = options.splitAndSpan;
    plan.splitFileSizeMiB = options.splitFileSizeMegabytes();
    plan.splitDiscSpaceMiB = options.splitDiscSpaceMegabytes();
    plan.fileSystem = options.fileSystem;
    plan.dateFilterDays = options.dateLimitDays();
    plan.includeText = options.includeFilter.toStdString();
    plan.excludeText = options.excludeFilter.toStdString();
    plan.keepReadOnly = options.attribute(FileAttribute::ReadOnly);
    plan.keepHidden = options.attribute(FileAttribute::Hidden);
    plan.keepSystem = options.attribute(FileAttribute::System);
    plan.keepCompressed = options.attribute(FileAttribute::Compressed);
    plan.burnBackupIndex = options.burnBackupIndex;
    plan.burnMendloft = options.burnMendloft;
    return plan;
}

PlanSettings toPlanSettings(const core::ProgramContext& context) {
    PlanSettings settings;
    settings.excludeTopFolder = context.settings().ExcludeTopFolder;
    settings.excludeEmptyFolder = context.settings().ExcludeEmptyFolder;
    settings.archivePassword = core::readArchivePassword(context.settingsFile()).toStdString();
    settings.workFolder = native(context.tempFolder());
    const QString installer = installerFilePath(context);
    if (!installer.isEmpty())
        settings.installerPath = native(installer);
    return settings;
}

} // namespace job
