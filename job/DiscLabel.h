#pragma once
// The volume label of a backup disc, as the disc writer burns it and the disc analysis
// shows it.

#include <QString>

namespace job {

// Disc n's label: "Backup #n" while the discs carry the backup index (the job burns it, or
// a file was split), else the first 16 bytes of the job name (a character cut at the end is
// dropped).
QString discLabel(int disc, bool indexLabels, const QString& jobName);

} // namespace job
