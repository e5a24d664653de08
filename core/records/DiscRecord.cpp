/*
 * Maps a disc record's eight fields to grid columns through one table of member pointers, so cell
 * and setCell follow the same column order as captions: drive, disc number, output time, action,
 * backup job, label ID, disc type, note.
 */
#include "core/records/DiscRecord.h"

namespace core {

namespace {

QString DiscRecord::*const kFields[DiscRecord::kColumns] = {
    &DiscRecord::drive,     &DiscRecord::discNumber, &DiscRecord::outputTime, &DiscRecord::action,
    &DiscRecord::backupJob, &DiscRecord::labelId,    &DiscRecord::discType,   &DiscRecord::note,
};

} // namespace

QString DiscRecord::cell(int column) const {
    // A column outside 0 to 7 reads as "" here and is ignored by setCell; column 2, for example,
    // reads outputTime.
    return column >= 0 && column < kColumns ? this->*kFields[column] : QString();
}

void DiscRecord::setCell(int column, const QString& text) {
    if (column >= 0 && column < kColumns)
        this->*kFields[column] = text;
}

const QStringList& DiscRecord::captions() {
    static const QStringList captions = {
        QStringLiteral("Drive"),     QStringLiteral("Disc#"),      QStringLiteral("Output Time"),
        QStringLiteral("Action"),    QStringLiteral("Backup Job"), QStringLiteral("Label ID"),
        QStringLiteral("Disc Type"), QStringLiteral("Note"),
    };
    return captions;
}

} // namespace core
