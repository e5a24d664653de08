#pragma once
// A disc to put into an emulated drive: a blank of a kind, an image file loaded as a closed
// disc, or a disc saved earlier (its image and state files under one path prefix).

#include "emulator/MediumKind.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

struct MediumSource {
    enum class Type { Blank, Image, Saved };

    Type type = Type::Blank;
    MediumKind kind = MediumKind::CdR;
    bool formatted = false;     // blank DVD+RW formatted, blank DVD-RW in restricted overwrite
    std::uint32_t capacity = 0; // 0: the kind's default
    std::filesystem::path path; // the image file, or the saved disc's path prefix

    static MediumSource blank(MediumKind kind, bool formatted = false, std::uint32_t capacity = 0);
    static MediumSource image(std::filesystem::path file, MediumKind kind);
    static MediumSource saved(std::filesystem::path prefix);

    // Names of the blanks people choose from: the kind names, plus "dvd-rw-ro" (restricted
    // overwrite) and "dvd+rw-unformatted"; a plain "dvd+rw" is a formatted, empty disc.
    static std::optional<MediumSource> blankByName(std::string_view name);
    static std::vector<std::string> blankNames();
    std::string blankName() const;

    // Text form in the drive state's changer queue.
    std::string serialize() const;
    static std::optional<MediumSource> parse(std::string_view text);

    friend bool operator==(const MediumSource&, const MediumSource&) = default;
};

} // namespace emu
