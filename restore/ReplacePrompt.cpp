#include "restore/ReplacePrompt.h"

#include "core/CompactTimestamp.h"
#include "core/DateTexts.h"
#include "core/PathParts.h"

namespace restore {

QString ReplaceCaption(const QString& targetPath) {
    return QStringLiteral("The file '") + core::NativePath.FileNamePart(targetPath) +
           QStringLiteral("' is existing.");
}

QString ModifiedDateLine(std::uint64_t stamp) {
    const auto moment = core::ParseCompactTimestamp(QString::number(stamp));
    return QStringLiteral("Modified date:  ") +
           (moment ? core::GeneralDateText(*moment) : QString());
}

} // namespace restore
