/*
 * Turns a fault rule into its one-line text form and back, field for field. parse accepts only the
 * two shapes that serialize produces: six words ending in "busy", or nine words with "check" and
 * three sense bytes. Any other word count, bad number or out-of-range value gives nullopt.
 */
#include "FaultRule.h"

#include "emulator/TextFields.h"

namespace emu {

std::string FaultRule::serialize() const {
    std::string out = hexByte(opcode) + ' ' + std::to_string(firstLba) + ' ' +
                      std::to_string(lastLba) + ' ' + std::to_string(skip) + ' ' +
                      std::to_string(count);
    // A busy rule writes no sense, so its sense field is lost on the round trip and parse leaves
    // it at the default.
    if (busy)
        return out + " busy";
    return out + " check " + hexByte(sense.key) + ' ' + hexByte(sense.asc) + ' ' +
           hexByte(sense.ascq);
}

std::optional<FaultRule> FaultRule::parse(std::string_view text) {
    const auto w = splitWords(text);
    if (w.size() < 6)
        return std::nullopt;
    FaultRule rule;
    std::uint32_t op = 0;
    // The opcode is read in base 16 and must fit a byte; the other four fields use parseUnsigned's
    // default base.
    if (!parseUnsigned(w[0], op, 16) || op > 0xFF || !parseUnsigned(w[1], rule.firstLba) ||
        !parseUnsigned(w[2], rule.lastLba) || !parseUnsigned(w[3], rule.skip) ||
        !parseUnsigned(w[4], rule.count))
        return std::nullopt;
    rule.opcode = static_cast<std::uint8_t>(op);
    if (w[5] == "busy" && w.size() == 6) {
        rule.busy = true;
        return rule;
    }
    std::uint32_t key = 0, asc = 0, ascq = 0;
    // The key is limited to 0xF because it fills only the low nibble of the sense key byte.
    if (w[5] != "check" || w.size() != 9 || !parseUnsigned(w[6], key, 16) || key > 0xF ||
        !parseUnsigned(w[7], asc, 16) || asc > 0xFF || !parseUnsigned(w[8], ascq, 16) ||
        ascq > 0xFF)
        return std::nullopt;
    rule.sense = {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(asc),
                  static_cast<std::uint8_t>(ascq)};
    return rule;
}

} // namespace emu
