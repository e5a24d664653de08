#include "restore/ReplacePrompt.h"

#include "core/texts/CompactTimestamp.h"
#include "core/texts/DateTexts.h"

namespace restore {

QString ReplaceCaption(const QString& pathBelowTarget) {
    return QStringLiteral("The file '") + pathBelowTarget + QStringLiteral("' is existing.");
}

QString ModifiedDateLine(std::uint64_t stamp) {
    const auto moment = core::ParseCompactTimestamp(QString::number(stamp));
    return QStringLiteral("Modified date:  ") +
           (moment ? core::GeneralDateText(*moment) : QString());
}

} // namespace restore
