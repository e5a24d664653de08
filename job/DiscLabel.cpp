#include "job/DiscLabel.h"

#include "core/texts/AnsiText.h"

namespace job {

namespace {

constexpr int kLabelBytes = 16;

} // namespace

QString DiscLabel(int disc, bool indexLabels, const QString& jobName) {
    if (indexLabels)
        return QStringLiteral("Backup #") + QString::number(disc);
    return core::AnsiMidBytes(jobName, 1, kLabelBytes);
}

} // namespace job
