#include "core/discs/DiscPlace.h"

namespace core {

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

} // namespace

std::optional<DiscPlace> DiscPlace::parse(const QString& text) {
    if (text.size() < 2 || text[1] != u':')
        return std::nullopt;
    if (!isDriveLetter(text[0]))
        return std::nullopt;
    const QChar letter = upperDriveLetter(text[0]);
    if (text.size() == 2)
        return rootOf(letter);
    if (!isSeparator(text[2]))
        return std::nullopt;
    // A disc's names hold neither "\" nor "/", and a path on a disc is written with either.
    QString pathOnDisc = text.mid(2);
    pathOnDisc.replace(u'/', u'\\');
    return DiscPlace{letter, pathOnDisc};
}

} // namespace core
