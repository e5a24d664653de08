#pragma once
// What the texts of an emulated drive folder promise, checked the same way by the mutation tests
// and the libFuzzer target: a text a parser accepts writes a text that parses to the same value,
// and that text writes itself again.

#include "emulator/DriveConfig.h"
#include "emulator/DriveState.h"
#include "emulator/FaultRule.h"
#include "emulator/MediumSource.h"
#include "emulator/MediumState.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace emutest {

// The texts, in the order of the fuzz input's first byte (modulo their count).
enum class DriveText : std::uint8_t {
    MediumState,
    DriveState,
    DriveConfig,
    FaultRule,
    MediumSource
};
inline constexpr std::array<const char*, 5> kDriveTextNames = {
    "medium state", "drive state", "drive configuration", "fault rule", "medium source"};

template <class Value, class Parse>
std::string brokenRoundTrip(const char* name, std::string_view text, Parse parse) {
    const std::optional<Value> first = parse(text);
    if (!first)
        return {};
    const std::string written = first->serialize();
    const std::optional<Value> again = parse(written);
    if (!again)
        return std::string("the ") + name + " it wrote does not parse:\n" + written;
    if (!(*again == *first))
        return std::string("the ") + name + " it wrote parses to another value:\n" + written;
    if (again->serialize() != written)
        return std::string("the ") + name + " writes another text the second time:\n" + written;
    return {};
}

// The first broken promise of `text` read as the text `kind` chooses, "" when it keeps them.
inline std::string brokenTextPromise(std::uint8_t kind, std::string_view text) {
    switch (static_cast<DriveText>(kind % kDriveTextNames.size())) {
    case DriveText::MediumState:
        return brokenRoundTrip<emu::MediumState>(kDriveTextNames[0], text, [](std::string_view t) {
            return emu::MediumState::parse(t);
        });
    case DriveText::DriveState:
        return brokenRoundTrip<emu::DriveState>(
            kDriveTextNames[1], text, [](std::string_view t) { return emu::DriveState::parse(t); });
    case DriveText::DriveConfig:
        return brokenRoundTrip<emu::DriveConfig>(kDriveTextNames[2], text, [](std::string_view t) {
            return emu::DriveConfig::parse(t);
        });
    case DriveText::FaultRule:
        return brokenRoundTrip<emu::FaultRule>(kDriveTextNames[3], text, emu::FaultRule::parse);
    case DriveText::MediumSource:
        return brokenRoundTrip<emu::MediumSource>(kDriveTextNames[4], text,
                                                  emu::MediumSource::parse);
    }
    return {};
}

} // namespace emutest
