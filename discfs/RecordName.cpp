#include "RecordName.h"

#include "base/Utf.h"

namespace discfs {

namespace {

std::string latin1ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (const std::uint8_t b : bytes)
        base::appendUtf8(out, b);
    return out;
}

} // namespace

std::string withoutVersion(std::string name) {
    const std::size_t semicolon = name.rfind(';');
    if (semicolon != std::string::npos && semicolon > 0 &&
        name.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
        name.erase(semicolon);
    return name;
}

std::string decodeRecordName(std::span<const std::uint8_t> identifier, NameEncoding encoding) {
    std::string name;
    if (encoding == NameEncoding::Joliet) {
        std::u16string units;
        for (std::size_t i = 0; i + 1 < identifier.size(); i += 2)
            units += static_cast<char16_t>((identifier[i] << 8) | identifier[i + 1]);
        name = base::utf16ToUtf8(units);
    } else {
        const std::string_view bytes(reinterpret_cast<const char*>(identifier.data()),
                                     identifier.size());
        name = base::isValidUtf8(bytes) ? std::string(bytes) : latin1ToUtf8(identifier);
    }
    // A Joliet name is kept as written: ";1" may be part of it (the engine writes names so);
    // look-ups drop a version only where no entry has the name asked for (FolderListing).
    return encoding == NameEncoding::Iso ? withoutVersion(std::move(name)) : name;
}

} // namespace discfs
