#pragma once
// Damage done in place to one record of an ISO 9660 image's Joliet tree, as a worn disc or a
// faulty writer leaves it: for tests of what reads such a session.

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Sets the data length (both halves of the field) of the Joliet record that `path` names,
// folders first, in the session that begins at sector `sessionStart` of the image file. A
// name matches with or without its version suffix ";1". False when the record is not found.
inline bool setJolietDataLength(const std::string& image, std::uint32_t sessionStart,
                                const std::vector<std::u16string>& path, std::uint32_t length) {
    std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
    std::array<std::uint8_t, 2048> sector{};
    const auto readSector = [&](std::uint64_t n) {
        file.seekg(static_cast<std::streamoff>(n * sector.size()));
        return static_cast<bool>(file.read(reinterpret_cast<char*>(sector.data()), sector.size()));
    };
    const auto le32 = [](const std::uint8_t* at) {
        return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
               std::uint32_t{at[3]} << 24;
    };
    const auto utf16Be = [](const std::u16string& text) {
        std::string bytes;
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit >> 8));
            bytes.push_back(static_cast<char>(unit & 0xFF));
        }
        return bytes;
    };

    std::uint32_t extent = 0;
    std::uint32_t size = 0;
    for (std::uint32_t n = sessionStart + 16; n < sessionStart + 32 && extent == 0; ++n) {
        if (readSector(n) && sector[0] == 2 && std::memcmp(sector.data() + 1, "CD001", 5) == 0) {
            extent = le32(sector.data() + 156 + 2);
            size = le32(sector.data() + 156 + 10);
        }
    }
    for (std::size_t part = 0; extent != 0 && part < path.size(); ++part) {
        const std::string wanted = utf16Be(path[part]);
        const std::string versioned = wanted + utf16Be(u";1");
        const std::uint32_t sectors = (size + 2047) / 2048;
        bool found = false;
        for (std::uint32_t s = 0; s < sectors && !found; ++s) {
            if (!readSector(std::uint64_t{extent} + s))
                return false;
            for (std::size_t at = 0; at + 33 < sector.size() && sector[at] >= 34;
                 at += sector[at]) {
                const std::size_t idLength = sector[at + 32];
                if (at + 33 + idLength > sector.size())
                    break;
                const std::string id(reinterpret_cast<const char*>(sector.data() + at + 33),
                                     idLength);
                if (id != wanted && id != versioned)
                    continue;
                if (part + 1 < path.size()) {
                    extent = le32(sector.data() + at + 2);
                    size = le32(sector.data() + at + 10);
                    found = true;
                    break;
                }
                std::array<char, 8> field{};
                for (int i = 0; i < 4; ++i) {
                    field[static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
                    field[static_cast<std::size_t>(7 - i)] = static_cast<char>(length >> (8 * i));
                }
                file.seekp(
                    static_cast<std::streamoff>((std::uint64_t{extent} + s) * 2048 + at + 10));
                file.write(field.data(), field.size());
                return static_cast<bool>(file.flush());
            }
        }
        if (!found)
            return false;
    }
    return false;
}

} // namespace testsupport
