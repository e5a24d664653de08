#pragma once
// What the texts of an emulated drive folder promise, checked the same way by the mutation tests
// and the libFuzzer target: a text a parser accepts writes a text that parses to the same value,
// and that text writes itself again; and every fault rule accepted, alone or in a drive state,
// keeps the bounds its text form documents (FaultRule.h), told by rules written here: a round
// trip alone would pass a parser that took a sense key of FFh and wrote it back.

#include "emulator/DriveConfig.h"
#include "emulator/DriveState.h"
#include "emulator/FaultRule.h"
#include "emulator/MediumSource.h"
#include "emulator/MediumState.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The words of a line, separated by blanks.
inline std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t blank = std::min(line.find(' ', at), line.size());
        if (blank > at)
            words.push_back(line.substr(at, blank - at));
        at = blank + 1;
    }
    return words;
}

// The value of a word of decimal (`radix` 10) or hexadecimal (16) digits, when it is at most
// `most`.
inline std::optional<std::uint64_t> numberWithin(std::string_view word, unsigned radix,
                                                 std::uint64_t most) {
    if (word.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : word) {
        unsigned digit = radix;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a') + 10;
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A') + 10;
        if (digit >= radix)
            return std::nullopt;
        value = value * radix + digit;
        if (value > most)
            return std::nullopt;
    }
    return value;
}

// A fault rule's text form, "<opcode> <first> <last> <skip> <count> busy" or "... check <key>
// <asc> <ascq>": the opcode a byte in hexadecimal; the first and last sector, the commands to
// let through and the count (0: every time) 32-bit decimal numbers; the sense key a SCSI sense
// key, 0 to F, and the additional sense code and its qualifier a byte each, in hexadecimal.
// The first broken bound of `text` (the words after "fault" in a drive state) that was
// accepted as `rule`, "" when it keeps them and `rule` holds its values.
inline std::string brokenFaultRuleBounds(std::string_view text, const emu::FaultRule& rule) {
    const std::string what = "a fault rule accepted from \"" + std::string(text) + "\"";
    const std::vector<std::string_view> w = wordsOf(text);
    const bool busy = w.size() == 6 && w[5] == "busy";
    const bool check = w.size() == 9 && w[5] == "check";
    if (!busy && !check)
        return what + " is neither a busy rule nor a check rule";
    constexpr std::uint64_t kByte = 0xFF;
    constexpr std::uint64_t k32Bits = 0xFFFFFFFF;
    const auto opcode = numberWithin(w[0], 16, kByte);
    const auto first = numberWithin(w[1], 10, k32Bits);
    const auto last = numberWithin(w[2], 10, k32Bits);
    const auto skip = numberWithin(w[3], 10, k32Bits);
    const auto count = numberWithin(w[4], 10, k32Bits);
    if (!opcode || !first || !last || !skip || !count)
        return what + " has an opcode, sector or count out of its bounds";
    if (rule.opcode != *opcode || rule.firstLba != *first || rule.lastLba != *last ||
        rule.skip != *skip || rule.count != *count || rule.busy != busy)
        return what + " holds other values than its text";
    if (busy)
        return {};
    const auto key = numberWithin(w[6], 16, 0xF);
    const auto asc = numberWithin(w[7], 16, kByte);
    const auto ascq = numberWithin(w[8], 16, kByte);
    if (!key || !asc || !ascq)
        return what + " has a sense key, ASC or ASCQ out of its bounds";
    if (rule.sense.key != *key || rule.sense.asc != *asc || rule.sense.ascq != *ascq)
        return what + " holds another sense than its text";
    return {};
}

// The same of every "fault" line of an accepted drive state, with the rules it holds.
inline std::string brokenFaultBoundsInState(std::string_view text, const emu::DriveState& state) {
    std::size_t rule = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty() || words[0] != "fault")
            continue;
        if (rule == state.faults.size())
            return "a drive state holds fewer fault rules than its lines";
        const std::string_view rest = line.substr(static_cast<std::size_t>(
            words.size() > 1 ? words[1].data() - line.data() : line.size()));
        if (std::string broken = brokenFaultRuleBounds(rest, state.faults[rule++]); !broken.empty())
            return broken;
    }
    if (rule != state.faults.size())
        return "a drive state holds more fault rules than its lines";
    return {};
}

// The first broken promise of `text` read as the text `kind` chooses, "" when it keeps them.
inline std::string brokenTextPromise(std::uint8_t kind, std::string_view text) {
    switch (static_cast<DriveText>(kind % kDriveTextNames.size())) {
    case DriveText::MediumState:
        return brokenRoundTrip<emu::MediumState>(kDriveTextNames[0], text, [](std::string_view t) {
            return emu::MediumState::parse(t);
        });
    case DriveText::DriveState: {
        std::string broken = brokenRoundTrip<emu::DriveState>(
            kDriveTextNames[1], text, [](std::string_view t) { return emu::DriveState::parse(t); });
        if (const std::optional<emu::DriveState> state = emu::DriveState::parse(text);
            broken.empty() && state)
            broken = brokenFaultBoundsInState(text, *state);
        return broken;
    }
    case DriveText::DriveConfig:
        return brokenRoundTrip<emu::DriveConfig>(kDriveTextNames[2], text, [](std::string_view t) {
            return emu::DriveConfig::parse(t);
        });
    case DriveText::FaultRule: {
        std::string broken =
            brokenRoundTrip<emu::FaultRule>(kDriveTextNames[3], text, emu::FaultRule::parse);
        if (const std::optional<emu::FaultRule> rule = emu::FaultRule::parse(text);
            broken.empty() && rule)
            broken = brokenFaultRuleBounds(text, *rule);
        return broken;
    }
    case DriveText::MediumSource:
        return brokenRoundTrip<emu::MediumSource>(kDriveTextNames[4], text,
                                                  emu::MediumSource::parse);
    }
    return {};
}

} // namespace emutest
