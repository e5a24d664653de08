/*
 * Gives each disc a volume label, made either from its number or from the job name cut to 16
 * bytes.
 */
#include "job/DiscLabel.h"

#include "core/texts/AnsiText.h"

namespace job {

namespace {

constexpr int kLabelBytes = 16;

} // namespace

QString discLabel(int disc, bool indexLabels, const QString& jobName) {
    if (indexLabels)
        return QStringLiteral("Backup #") + QString::number(disc);
    return core::ansiMidBytes(jobName, 1, kLabelBytes);
}

} // namespace job
