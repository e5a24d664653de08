/*
 * Splits "X:" or "X:\..." into its upper-cased letter and the rest: "c:" gives 'C' with "\", while
 * "c:x" and "1:" give nothing.
 */
#include "DriveLetterPath.h"

namespace core {

std::optional<DriveLetterPath> DriveLetterPath::parse(const QString& path) {
    if (path.size() < 2 || path[1] != u':')
        return std::nullopt;
    const QChar letter = path[0].toUpper();
    if (letter < u'A' || letter > u'Z')
        return std::nullopt;
    if (path.size() == 2)
        return DriveLetterPath{letter, QStringLiteral("\\")};
    if (path[2] != u'\\')
        return std::nullopt;
    return DriveLetterPath{letter, path.mid(2)};
}

} // namespace core
