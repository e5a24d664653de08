/*
 * Builds the caption of the replace prompt and the line that shows a stamp as a date.
 */
#include "restore/ReplacePrompt.h"

#include "core/texts/CompactTimestamp.h"
#include "core/texts/DateTexts.h"

namespace restore {

QString replaceCaption(const QString& pathBelowTarget) {
    return QStringLiteral("The file '") + pathBelowTarget + QStringLiteral("' is existing.");
}

QString modifiedDateLine(std::uint64_t stamp) {
    // Digits that don't parse leave the date part empty.
    const auto moment = core::parseCompactTimestamp(QString::number(stamp));
    return QStringLiteral("Modified date:  ") +
           (moment ? core::generalDateText(*moment) : QString());
}

} // namespace restore
