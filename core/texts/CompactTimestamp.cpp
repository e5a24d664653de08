/*
 * Converts between 14-digit yyyyMMddHHmmss stamps and local QDateTime values, and rearranges a
 * stamp into month/day/year text.
 */
#include "CompactTimestamp.h"

namespace core {

QString formatCompactTimestamp(const QString& stamp) {
    // "20241223130105" gives "12/23/2024 13:01:05"; a short stamp gives empty pieces, as mid past
    // the end returns "".
    return stamp.mid(4, 2) + u'/' + stamp.mid(6, 2) + u'/' + stamp.mid(0, 4) + u' ' +
           stamp.mid(8, 2) + u':' + stamp.mid(10, 2) + u':' + stamp.mid(12, 2);
}

std::optional<QDateTime> parseCompactTimestamp(const QString& stamp) {
    if (stamp.size() != 14)
        return std::nullopt;
    // With only digits allowed, toInt never meets a sign or a blank, so a 0 it returns is a real
    // zero field.
    for (const QChar c : stamp)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const auto number = [&](qsizetype from, qsizetype length) {
        return stamp.mid(from, length).toInt();
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime time(number(8, 2), number(10, 2), number(12, 2));
    // QDate rejects fields such as month 13 or February 30, and QTime rejects hour 24.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString toCompactTimestamp(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace core
