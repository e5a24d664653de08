#include "FakeDiscAccess.h"

namespace core {

void FakeDiscAccess::insertDisc(QChar letter, VolumeInfo volume) {
    discs_[letter.toUpper()].volume = std::move(volume);
}

void FakeDiscAccess::addEntry(QChar letter, const QString& pathOnDisc, DiscEntry entry) {
    discs_[letter.toUpper()].entries.insert(pathOnDisc.toCaseFolded(), entry);
}

std::optional<VolumeInfo> FakeDiscAccess::volumeInfo(QChar letter) {
    const auto disc = discs_.constFind(letter.toUpper());
    if (disc == discs_.cend())
        return std::nullopt;
    return disc->volume;
}

std::optional<DiscEntry> FakeDiscAccess::entry(QChar letter, const QString& pathOnDisc) {
    const auto disc = discs_.constFind(letter.toUpper());
    if (disc == discs_.cend())
        return std::nullopt;
    if (pathOnDisc == QStringLiteral("\\"))
        return DiscEntry{true, 0};
    const auto found = disc->entries.constFind(pathOnDisc.toCaseFolded());
    if (found == disc->entries.cend())
        return std::nullopt;
    return *found;
}

} // namespace core
