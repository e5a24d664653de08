/*
 * Builds shown date and time texts from the process-wide display locale, each pairing the locale's
 * short date with a time format.
 */
#include "core/texts/DateTexts.h"

#include "core/texts/CompactTimestamp.h"
#include "core/texts/DisplayLocale.h"

#include <QRegularExpression>

namespace core {

QString recordTimeText(const QDateTime& moment) {
    const QLocale& locale = displayLocale();
    // The time is a fixed 24-hour "HH:mm" whatever the locale; only the date follows it.
    return moment.time().toString(QStringLiteral("HH:mm")) + u' ' +
           locale.toString(moment.date(), QLocale::ShortFormat);
}

QString generalDateText(const QDateTime& moment) {
    const QLocale& locale = displayLocale();
    // The long time format may name the time zone ("t"), which the general date does not.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    const QString timeFormat =
        locale.timeFormat(QLocale::LongFormat).replace(zone, QStringLiteral(" ")).simplified();
    return locale.toString(moment.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(moment.time(), timeFormat);
}

QString fileDateText(const QString& stamp) {
    const auto moment = parseCompactTimestamp(stamp);
    // An invalid stamp yields "" rather than a made-up date.
    if (!moment)
        return {};
    const QLocale& locale = displayLocale();
    return locale.toString(moment->date(), QLocale::ShortFormat) + u' ' +
           locale.toString(moment->time(), QLocale::ShortFormat);
}

} // namespace core
