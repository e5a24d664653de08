/*
 * Maps a backup run's eight fields to grid columns through a member-pointer table and builds the
 * record a backup starts with. started turns the plan's counts and size into text and sets the
 * uncompleted note; completedNote gives the note for a backup that ended normally.
 */
#include "core/records/RecentBackupRecord.h"

#include "core/texts/DateTexts.h"
#include "core/texts/SizeText.h"

namespace core {

namespace {

// The table order matches captions(): the job file comes last, under the empty caption.
QString RecentBackupRecord::*const kFields[RecentBackupRecord::kColumns] = {
    &RecentBackupRecord::lastRunTime, &RecentBackupRecord::backupJob, &RecentBackupRecord::files,
    &RecentBackupRecord::size,        &RecentBackupRecord::discType,  &RecentBackupRecord::discs,
    &RecentBackupRecord::note,        &RecentBackupRecord::jobFile,
};

} // namespace

QString RecentBackupRecord::cell(int column) const {
    return column >= 0 && column < kColumns ? this->*kFields[column] : QString();
}

void RecentBackupRecord::setCell(int column, const QString& text) {
    if (column >= 0 && column < kColumns)
        this->*kFields[column] = text;
}

RecentBackupRecord RecentBackupRecord::started(const QDateTime& now, const QString& job,
                                               std::int64_t totalFiles, std::int64_t totalSize,
                                               const QString& discType, int discCount,
                                               const QString& jobFile) {
    // Brace initialisation follows member order, so the values land in run time, job, file count,
    // size, disc type, disc count, note and job file; 1234 files, for example, become "1234".
    return {recordTimeText(now),
            job,
            QString::number(totalFiles),
            formatByteSize(true, totalSize),
            discType,
            QString::number(discCount),
            kNoteUncompleted,
            jobFile};
}

QString RecentBackupRecord::completedNote(bool differential) {
    return differential ? QStringLiteral("Differential backup.") : QStringLiteral("Full backup.");
}

const QStringList& RecentBackupRecord::captions() {
    static const QStringList captions = {
        QStringLiteral("Last Run Time"), QStringLiteral("Backup Job"),
        QStringLiteral("Files"),         QStringLiteral("Size"),
        QStringLiteral("Disc Type"),     QStringLiteral("Disc"),
        QStringLiteral("Note"),          QString(),
    };
    return captions;
}

} // namespace core
