#include "core/discs/SourcePlace.h"

#include "core/files/FileHelpers.h"

namespace core {

bool isNativePath(const QString& text) {
    return text.startsWith(u'/');
}

std::optional<SourcePlace> sourcePlaceOf(const QString& text) {
    if (auto disc = DiscPlace::parse(text))
        return std::move(*disc);
    if (isNativePath(text))
        return text;
    return std::nullopt;
}

QString textOf(const SourcePlace& place) {
    if (const auto* disc = std::get_if<DiscPlace>(&place))
        return disc->text();
    return std::get<QString>(place);
}

std::optional<SourceEntry> entryAt(const SourcePlace& place, DiscAccess& discs) {
    if (const auto* disc = std::get_if<DiscPlace>(&place)) {
        const auto entry = discs.entry(disc->letter, disc->pathOnDisc);
        if (!entry)
            return std::nullopt;
        return SourceEntry{entry->isFolder, entry->isFolder ? 0 : entry->size};
    }
    const QString& path = std::get<QString>(place);
    if (!isNativePath(path))
        return std::nullopt; // names nothing of this machine, whatever the working folder holds
    // A file's size answers for it in one look; -1 leaves a folder or nothing.
    if (const std::int64_t size = fileSize64(path); size >= 0)
        return SourceEntry{false, size};
    if (fileExists(path))
        return SourceEntry{true, 0};
    return std::nullopt;
}

} // namespace core
