#pragma once
// The write-parameters mode page (05h) that the engine selects before writing, built from the
// drive's MODE SENSE answer for the kind of disc in the drive.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dw {

struct WriteParameters {
    int testWrite = 0;
    int burnProof = 0;
    int multiSession = 0;
    std::uint8_t mediaCode = 0;
    bool bufferUnderrunProtection = false; // the drive reports the capability
};

// The MODE SELECT parameter list: the MODE SENSE answer (`answer`, of which `transferred`
// bytes came from the drive) with its page 05h rebuilt. The page length the drive reports is
// kept to 70 bytes (the page buffer holds 72) and to the bytes the drive returned.
std::vector<std::uint8_t> buildWriteParametersList(std::span<const std::uint8_t> answer,
                                                   std::size_t transferred,
                                                   const WriteParameters& parameters);

} // namespace dw
