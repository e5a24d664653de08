/*
 * Runs the backup page's job commands over the shared BackupJob, the options editor and the page
 * host. New and open both pass through confirmSaveJobChanges and then resetJobOptions, which
 * empties the contents and sets the default options while the modal-dialog flag is held. Open then
 * reads the file and applies its options and rows. Save cleans the job name, writes the file, and
 * clears the changed flag only when the write succeeds. The folder of the job-file dialogs is read
 * from the settings file once and rewritten after each chosen file.
 */
#include "job/JobCommands.h"

#include "core/files/FileHelpers.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/ProgramWide.h"
#include "core/program/UiGate.h"
#include "core/settings/IniValues.h"
#include "core/settings/SettingKey.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "core/texts/PathParts.h"
#include "job/BackupJob.h"
#include "job/BackupPageHost.h"
#include "job/ContentsRowFill.h"
#include "job/DriveCheck.h"
#include "job/FileDialogs.h"
#include "job/JobFile.h"
#include "job/JobOptionRules.h"
#include "job/JobOptionString.h"
#include "job/JobOptionsEditor.h"

#include <QDir>

namespace job {

namespace {

const QString kSaveTitle = QStringLiteral("Save Backup Job");
const QString kJobFileFilter = QStringLiteral("Backup Job File(*.jbf)");
// The index of the backup page and the wizard's burn step, as the page host counts them.
constexpr int kBackupPage = 0;
constexpr int kBurnStep = 2;

// A position in a threshold list, or the list's default when the setting is outside it.
int listPosition(int setting, int entries, int fallback) {
    // A setting of 13 in a list of 13 entries is out of range and gives the fallback; a setting of
    // 12 is kept.
    return setting >= 0 && setting < entries ? setting : fallback;
}

} // namespace

JobCommands::JobCommands(const JobServices& services, BackupJob& job, JobOptionsEditor& editor)
    : services_(services), job_(job), editor_(editor) {}

void JobCommands::newJobCommand() {
    // Cancel, or a save that fails, leaves the current job untouched.
    if (confirmSaveJobChanges())
        openBackupTask(true);
}

void JobCommands::openBackupTask(bool force) {
    // Without force, a backup page already shown keeps its job; only the buttons are updated and
    // events pumped.
    if (!services_.host.isBackupPageShown() || force) {
        if (!force)
            services_.host.setBackupWizardStep(kBurnStep);
        editor_.setJobName(kNewJobName);
        resetJobOptions();
        job_.requestView(JobViewRequest::SelectAndFocusJobName);
    }
    job_.updateJobButtons();
    services_.pump.processEvents();
}

void JobCommands::resetJobOptions() {
    const core::ProgramSettings& defaults = services_.context.settings();
    // The changed flag and the file path are cleared first; openJobFile clears the flag once more
    // after the reset.
    job_.setJobChangedFlag(false);
    job_.setJobFilePath(QString());
    // The change handlers run, but neither check drives nor ask while it is set.
    core::FlagGuard quiet(services_.gate.modalDialogOpen);

    job_.requestView(JobViewRequest::ShowFirstOptionsTab);
    job_.contents().clear();

    editor_.setBackupType(BackupType::Full);
    editor_.setDateFilter(false);
    editor_.setDayText(QStringLiteral("0"));
    for (int box = 0; box < 4; ++box)
        editor_.setAttribute(static_cast<FileAttribute>(box), true);
    editor_.setIncludeFilter(QStringLiteral("*"));
    editor_.setExcludeFilter(QString());

    // DVD 4.7 becomes the default only when a drive can write it; otherwise CD 700.
    const bool dvdWritable =
        services_.drives.checkDrivesForDiscType(static_cast<int>(DiscType::Dvd47));
    editor_.setDiscType(dvdWritable ? DiscType::Dvd47 : DiscType::Cd700);

    // A stored FileSystem of 1 picks UDF 1.50; any other value gives Joliet.
    editor_.setFileSystem(defaults.FileSystem == 1 ? FileSystemChoice::Udf150
                                                   : FileSystemChoice::Joliet);
    editor_.setBurnBackupIndex(true);
    editor_.setBurnMendloft(false);
    editor_.setSplitAndSpan(defaults.SplitFile);

    editor_.setFinalizeDisc(defaults.Finalize);
    editor_.setAutoErase(defaults.AutoErase);
    editor_.setSkipError(defaults.SkipError);
    // A stored split size outside 0 to 12 falls back to entry 2; a disc size outside 0 to 14 falls
    // back to entry 5.
    editor_.setFileSizeIndex(listPosition(defaults.SplitSize, 13, 2));
    editor_.setDiscSizeIndex(listPosition(defaults.SplitSize2, 15, 5));

    job_.showEstimateIndicator(false);
    services_.host.clearBackupActionGrids();
    services_.host.clearDiscLogs();
    // The wizard returns to step 0 and the page is shown last, after the grids and logs are
    // cleared.
    services_.host.setBackupWizardStep(0);
    services_.host.showBackupPage();
}

bool JobCommands::confirmSaveJobChanges() {
    // There is no question for an empty job, a backup page that is not shown, or an unchanged job,
    // so the caller may go on.
    if (job_.contents().isEmpty() || !services_.host.isBackupPageShown() || !job_.jobChanged())
        return true;
    const core::MessageAnswer answer = services_.prompt.ask(
        {QStringLiteral("Do you want to save the change of current backup job?"),
         QStringLiteral("Save Change"), core::MessageButtons::YesNoCancel,
         core::MessageIcon::Question});
    // Yes goes on only if the save succeeds; No goes on without saving; Cancel or any other answer
    // stops the caller.
    if (answer == core::MessageAnswer::Yes)
        return saveJobCommand();
    return answer == core::MessageAnswer::No;
}

QString JobCommands::dialogStartFolder() {
    // The folder is read from the settings only while jobFolder_ is empty, so a stored empty value
    // is read again at the next dialog.
    if (jobFolder_.isEmpty())
        jobFolder_ = core::readIniValue(
            core::kKeyJobPath.section.toString(), core::kKeyJobPath.key.toString(),
            core::kKeyJobPath.defaultValue(), services_.context.settingsFile());
    // A stored folder that is gone: the home folder, not the dialog's own (current) one.
    return core::folderExists(jobFolder_) ? jobFolder_ : QDir::homePath();
}

void JobCommands::rememberJobFolder(const QString& path) {
    // The chosen file's parent folder is kept for this run and stored for the next one.
    jobFolder_ = core::kNativePath.parentFolder(path);
    core::writeIniValue(core::kKeyJobPath.section.toString(), core::kKeyJobPath.key.toString(),
                        jobFolder_, services_.context.settingsFile());
}

QString JobCommands::chooseJobFileToOpen() {
    FileDialogRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QStringLiteral("Hoardwell to DVD - Open Backup Job");
    request.filter = kJobFileFilter;
    request.startFolder = dialogStartFolder();
    const QString path = services_.dialogs.chooseFile(request);
    if (!path.isEmpty())
        rememberJobFolder(path);
    return path;
}

QString JobCommands::chooseJobFileToSave(const QString& defaultName) {
    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.title = QStringLiteral("Hoardwell to DVD - Save Backup Job to File");
    request.filter = kJobFileFilter;
    request.startFolder = dialogStartFolder();
    request.fileName = defaultName + QStringLiteral(".jbf");
    const QString path = services_.dialogs.chooseFile(request);
    if (!path.isEmpty())
        rememberJobFolder(path);
    return path;
}

bool JobCommands::refuseWrongFileType(const QString& path) {
    // The file name must have at least five characters, so ".jbf" alone is refused, and it must
    // end in .JBF in any case.
    if (core::kNativePath.fileNamePart(path).size() >= 5 &&
        path.toUpper().endsWith(QStringLiteral(".JBF")))
        return false;
    services_.prompt.ask({QStringLiteral("Backup job file type error."),
                          services_.context.appTitle(), core::MessageButtons::Ok,
                          core::MessageIcon::Critical});
    return true;
}

bool JobCommands::saveJobCommand() {
    const QString name = job_.options().jobName.trimmed();
    // An empty job is refused before any dialog opens, and the user is sent back to the first
    // wizard step with the add button focused.
    if (job_.contents().isEmpty()) {
        services_.prompt.ask({QStringLiteral("Backup data contents is empty, unable to save job."),
                              kSaveTitle, core::MessageButtons::Ok, core::MessageIcon::Critical});
        services_.host.setBackupWizardStep(0);
        job_.requestView(JobViewRequest::FocusAddButton);
        return false;
    }
    const QString path = chooseJobFileToSave(name);
    if (path.isEmpty() || refuseWrongFileType(path))
        return false;

    job_.requestView(JobViewRequest::BusyPointer);
    // The file holds the name as opening reads it back (a pasted name may hold refused
    // characters), and a name that cleans to nothing would make the file unopenable.
    const QString& invalid = core::kInvalidNameChars;
    // A name that cleans to empty or to the default name takes the cleaned file name instead:
    // saving "New Backup" as "Taxes.jbf" stores "Taxes".
    QString stored = cleanJobName(name, invalid);
    if (stored.isEmpty() || stored == kNewJobName) {
        const QString fromFile = cleanJobName(
            core::kNativePath.stripExtension(core::kNativePath.fileNamePart(path)), invalid);
        stored = fromFile.isEmpty() ? kNewJobName : fromFile;
    }
    // The editor shows the stored name whenever it differs from the typed one, and trimming alone
    // counts as a difference.
    if (stored != name)
        editor_.setJobName(stored);
    const bool written = writeJobFile(path);
    job_.requestView(JobViewRequest::NormalPointer);
    // Only a written file clears the changed flag; a failure leaves the flag as it was and puts
    // the focus back on the job name.
    if (written) {
        job_.setJobChangedFlag(false);
        return true;
    }
    services_.prompt.ask({QStringLiteral("Backup job save error."), kSaveTitle,
                          core::MessageButtons::Ok, core::MessageIcon::Critical});
    job_.requestView(JobViewRequest::FocusJobName);
    return false;
}

bool JobCommands::writeJobFile(const QString& path) {
    if (!JobFile::write(path, services_.context.appTitle(), job_.options(), job_.contents().rows()))
        return false;
    // The path becomes the job's file only after a successful write.
    job_.setJobFilePath(path);
    return true;
}

void JobCommands::showOpenFailure(const QString& text, bool critical) {
    services_.prompt.ask({text, services_.context.appTitle(), core::MessageButtons::Ok,
                          critical ? core::MessageIcon::Critical : core::MessageIcon::None});
}

void JobCommands::applyStoredOptions(const StoredJob& stored) {
    // The options are applied with the modal-dialog flag held, as in resetJobOptions.
    core::FlagGuard quiet(services_.gate.modalDialogOpen);
    // The option string is decoded over the job's current options, which are the defaults the
    // reset has just set.
    JobOptions options = decodeJobOptionString(stored.optionString, job_.options());
    options.jobName = stored.jobName;
    options.includeFilter = stored.includeFilter;
    options.excludeFilter = stored.excludeFilter;
    editor_.applyAll(options);
    services_.pump.processEvents();
}

void JobCommands::openJobFile(const QString& givenPath) {
    QString path = givenPath;
    // Only an empty path asks the save question, opens the dialog and checks the file type.
    if (path.isEmpty()) {
        if (!confirmSaveJobChanges())
            return;
        path = chooseJobFileToOpen();
        if (path.isEmpty() || refuseWrongFileType(path))
            return;
    }

    const QString fileName = core::kNativePath.fileNamePart(path);
    // The job name is the file name minus its last four characters, the extension of a .jbf name:
    // "Home.jbf" gives "Home".
    editor_.setJobName(cleanJobName(fileName.left(fileName.size() - 4), core::kInvalidNameChars));
    job_.requestView(JobViewRequest::BusyPointer);
    // The reset runs before the file is checked or read, so a failed open leaves a fresh default
    // job under the file's name.
    resetJobOptions();
    services_.pump.processEvents();
    job_.setJobChangedFlag(false);
    // A missing file is reported without the critical icon, before the busy flag is set.
    if (!core::fileExists(path)) {
        job_.requestView(JobViewRequest::NormalPointer);
        showOpenFailure(QStringLiteral("Backup job file open error!"), false);
        return;
    }

    JobFileRead read;
    {
        // actionBusy is held while the file is read and the rows are filled, which the page
        // buttons test; it is released before any failure message appears.
        core::FlagGuard busy(services_.gate.actionBusy);
        job_.contents().clear();
        job_.requestView(JobViewRequest::ShowOpeningLabel);
        job_.setJobFilePath(path);
        read = JobFile::read(path, services_.context.appTitle(), core::kInvalidNameChars);
        job_.requestView(JobViewRequest::HideOpeningLabel);

        if (read.status == JobFileStatus::Loaded) {
            applyStoredOptions(read.job);
            job_.requestView(JobViewRequest::EnableJobFileButtons);
            std::vector<ContentsRow> rows = std::move(read.job.rows);
            for (auto row = rows.rbegin(); row != rows.rend(); ++row)
                refreshStoredRow(*row, services_.discs);
            // replaceAll clears the current row, so row 0 is selected afterwards whenever rows
            // exist.
            job_.contents().replaceAll(std::move(rows));
            if (!job_.contents().isEmpty()) {
                job_.contents().setCurrent(0);
                job_.requestView(JobViewRequest::ScrollToRow, 0);
            }
            job_.requestView(JobViewRequest::FocusContents);
            job_.showEstimateIndicator(false);
        }
        job_.requestView(JobViewRequest::NormalPointer);
        // The changed flag is cleared again after the options and rows are applied.
        job_.setJobChangedFlag(false);
        job_.updateJobButtons();
    }
    switch (read.status) {
    case JobFileStatus::Loaded:
        break;
    case JobFileStatus::Missing:
        showOpenFailure(QStringLiteral("Backup job file open error!"), false);
        break;
    case JobFileStatus::Unreadable:
    case JobFileStatus::TooLarge:
    case JobFileStatus::TooManyItems:
        // These three statuses add the reader's reason on a second line.
        showOpenFailure(QStringLiteral("Backup job file open error!\n") + read.reason, false);
        break;
    case JobFileStatus::Invalid:
        // Only a file in the wrong format gets the critical icon.
        showOpenFailure(QStringLiteral("Invalid backup job file format!"), true);
        break;
    }
}

void JobCommands::newJobButton() {
    if (services_.gate.actionBusy || services_.gate.modalDialogOpen)
        return;
    newJobCommand();
    job_.requestView(JobViewRequest::FocusJobName);
}

void JobCommands::openJobButton() {
    if (services_.gate.actionBusy || services_.gate.modalDialogOpen)
        return;
    openJobFile(QString());
    job_.requestView(JobViewRequest::FocusContents);
}

void JobCommands::saveJobButton() {
    if (services_.gate.actionBusy)
        return;
    // After a successful save on the burn step, the action summary is shown again, and the plan is
    // reported if one was collected.
    if (!saveJobCommand() || services_.host.backupWizardStep() != kBurnStep)
        return;
    services_.host.showActionSummary(kBackupPage);
    if (services_.host.backupPlanCollected())
        services_.host.reportBackupPlan();
}

} // namespace job
