#pragma once
// One processed disc: a row of an action page's output grid, copied into the disc
// records when the disc is done.

#include <QString>
#include <QStringList>

namespace core {

struct DiscRecord {
    static constexpr int kColumns = 8;

    QString drive;      // "E:"
    QString discNumber; // left empty by the drivers
    QString outputTime; // recordTimeText of when the disc was done
    QString action;     // kActionBackup, kActionRestore, kActionQuickErase or kActionFullErase
    QString backupJob;
    QString labelId;
    QString discType;
    QString note; // "Success.", "Skip blank disc.", "No file restored.", "Error: ...", "Failed..."

    QString cell(int column) const;
    void setCell(int column, const QString& text);

    // "Drive", "Disc#", "Output Time", "Action", "Backup Job", "Label ID", "Disc Type", "Note".
    static const QStringList& captions();
};

inline const QString kActionBackup = QStringLiteral("Backup");
inline const QString kActionRestore = QStringLiteral("Restore");
inline const QString kActionQuickErase = QStringLiteral("Quick-erase");
inline const QString kActionFullErase = QStringLiteral("Full-erase");

} // namespace core
