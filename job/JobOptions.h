#pragma once
// The options of a backup job as plain values: what the backup page's controls hold
// besides the items. The planner, the action summary and the disc writer read them.

#include "job/FileSystemChoice.h"

#include <QString>
#include <QStringList>

#include <array>

namespace job {

// Positions in the disc type list.
enum class DiscType { Cd700 = 0, Dvd47 = 1, DvdPlusRDl = 2 };
enum class BackupType { Full = 0, Differential = 1 };
// The attribute filter boxes, in their order on the page.
enum class FileAttribute { ReadOnly = 0, Hidden = 1, System = 2, Compressed = 3 };

inline const QString kNewJobName = QStringLiteral("New Backup");

// "CD 700MB", "DVD 4.7GB", "DVD+R DL".
const QStringList& discTypeNames();
QString discTypeName(DiscType type);

struct JobOptions {
    QString jobName = kNewJobName;

    // Tab "Backup Options" (and the options step: skip errors, file system)
    DiscType discType = DiscType::Dvd47;
    BackupType backupType = BackupType::Full;
    bool burnBackupIndex = true;
    bool burnMendloft = false;
    bool autoErase = false;
    bool finalizeDisc = false;
    bool skipError = true;
    FileSystemChoice fileSystem = FileSystemChoice::Joliet;

    // Tab "File Filters": pattern lists separated by ";"
    QString includeFilter = QStringLiteral("*");
    QString excludeFilter;
    bool dateFilter = false; // the date box is ticked
    int dateFilterDays = 0;  // the day box; "0" while the date box is unticked
    std::array<bool, 4> attributes{true, true, true, true}; // ticked: files with it are kept

    // Tab "Split-and-Span"
    bool splitAndSpan = false;
    int fileSizeIndex = 2; // position in core::fileSizeChoices()
    int discSizeIndex = 5; // position in core::remainingSpaceChoices()

    bool attribute(FileAttribute which) const { return attributes[static_cast<int>(which)]; }

    // The day count the backup applies: the day box while the date box is ticked, else
    // 0; 0 or less means no date limit.
    int dateLimitDays() const { return dateFilter ? dateFilterDays : 0; }

    // The split thresholds in MiB: a file larger than the first is split at a disc
    // boundary only while the disc has more than the second left.
    int splitFileSizeMegabytes() const;
    int splitDiscSpaceMegabytes() const;

    bool operator==(const JobOptions&) const = default;
};

} // namespace job
