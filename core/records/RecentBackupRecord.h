#pragma once
// One backup run in the recent backups of the start page.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace core {

struct RecentBackupRecord {
    static constexpr int kColumns = 8;

    QString lastRunTime; // recordTimeText of the run's start
    QString backupJob;
    QString files; // the plan's file count, plain decimal
    QString size;  // the plan's total size, formatByteSize with units
    QString discType;
    QString discs;   // the plan's disc count, plain decimal
    QString note;    // kNoteUncompleted while the backup runs
    QString jobFile; // the job file's full path; "" for a job never saved (hidden column)

    QString cell(int column) const;
    void setCell(int column, const QString& text);

    // The record of a backup whose first disc was just asked for.
    static RecentBackupRecord started(const QDateTime& now, const QString& job,
                                      std::int64_t totalFiles, std::int64_t totalSize,
                                      const QString& discType, int discCount,
                                      const QString& jobFile);

    // The note of a backup that ended normally: "Full backup." or "Differential backup.".
    static QString completedNote(bool differential);

    // "Last Run Time", "Backup Job", "Files", "Size", "Disc Type", "Disc", "Note", "".
    static const QStringList& captions();
};

inline const QString kNoteUncompleted = QStringLiteral("* Uncompleted.");

} // namespace core
