#pragma once
// The job commands of the backup page: new job, open job, save job, the question
// whether to save a changed job, and the reset of a job to the default options.

#include "job/JobServices.h"

#include <QString>

namespace job {

class BackupJob;
class JobOptionsEditor;
struct StoredJob;

class JobCommands {
public:
    JobCommands(const JobServices& services, BackupJob& job, JobOptionsEditor& editor);

    // The new-job command: the save question, then a fresh job.
    void newJobCommand();

    // A fresh job named "New Backup" on the backup page when that page is not shown or
    // force is set; without force the wizard first goes to its burn step, whose step
    // change clears the per-action flags. Always updates the job buttons.
    void openBackupTask(bool force);

    // Opens a job; "" asks for the file (after the save question). A path given by the
    // caller (a recent-backup record) is opened without question or type check.
    void openJobFile(const QString& path);

    // Asks for the file and writes the job; true when it was written.
    bool saveJobCommand();

    // Asks whether to save a changed job with items on the shown backup page; false
    // when the caller must not go on (Cancel, or the save the user asked for failed).
    bool confirmSaveJobChanges();

    // Writes the job to the path; true when written (the path becomes the job's file).
    bool writeJobFile(const QString& path);

    // A fresh job with the default options (the job name is left as it is).
    void resetJobOptions();

    // The page's buttons: new and open are ignored while an action is busy or a modal
    // dialog is open, save while an action is busy.
    void newJobButton();
    void openJobButton();
    void saveJobButton();

private:
    QString chooseJobFileToOpen();
    QString chooseJobFileToSave(const QString& defaultName);
    QString dialogStartFolder();
    void rememberJobFolder(const QString& path);
    bool refuseWrongFileType(const QString& path);
    void showOpenFailure(const QString& text, bool critical);
    void applyStoredOptions(const StoredJob& stored);

    JobServices services_;
    BackupJob& job_;
    JobOptionsEditor& editor_;
    QString jobFolder_; // the folder of the job-file dialogs in this run
};

} // namespace job
