#include "core/discs/DiscPlace.h"

namespace core {

std::optional<DiscPlace> DiscPlace::parse(const QString& text) {
    if (text.size() < 2 || text[1] != u':')
        return std::nullopt;
    if (!isDriveLetter(text[0]))
        return std::nullopt;
    const QChar letter = upperDriveLetter(text[0]);
    if (text.size() == 2)
        return rootOf(letter);
    if (text[2] != u'\\')
        return std::nullopt;
    return DiscPlace{letter, text.mid(2)};
}

} // namespace core
