#pragma once
// Typed forms of the answers the engine reads, taken from the fixed offsets MMC gives them.
// The answers are read from a buffer cleared before the command, so bytes a short answer did
// not fill read as zero.

#include <cstdint>
#include <span>
#include <string>

namespace dw {

struct InquiryData {
    std::uint8_t deviceType = 0x1F;
    std::string vendor;   // 8 characters as reported
    std::string product;  // 16 characters
    std::string revision; // 4 characters

    static constexpr std::uint8_t kCdDvdDevice = 0x05;
    static InquiryData parse(std::span<const std::uint8_t> data);
};

struct DiscInformation {
    std::uint8_t discStatus = 0;             // byte 2 bits 0-1: 0 empty, 1 incomplete, 2 complete
    std::uint8_t lastSessionState = 0;       // byte 2 bits 2-3: 0 empty, 1 incomplete, 3 complete
    bool erasable = false;                   // byte 2 bit 4
    std::uint8_t sessions = 0;               // byte 4 (least significant byte)
    std::uint8_t lastTrackInLastSession = 0; // byte 6

    static DiscInformation parse(std::span<const std::uint8_t> data);
};

struct TrackInformation {
    static constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF; // a trackSize the drive cannot tell

    std::uint16_t dataLength = 0;
    std::uint8_t trackNumber = 0;
    std::uint8_t session = 0;
    bool fixedPacket = false; // byte 6 bit 4
    std::uint32_t trackStart = 0;
    std::uint32_t nextWritable = 0;
    std::uint32_t freeBlocks = 0;
    std::uint32_t fixedPacketSize = 0;
    std::uint32_t trackSize = 0;
    std::uint32_t lastRecorded = 0;

    static TrackInformation parse(std::span<const std::uint8_t> data);
};

struct ConfigurationAnswer {
    std::uint16_t currentProfile = 0;   // bytes 6-7
    std::uint16_t firstFeature = 0;     // bytes 8-9: the code of the first descriptor
    std::uint8_t firstFeatureFlags = 0; // byte 12: byte 4 of the first descriptor

    static ConfigurationAnswer parse(std::span<const std::uint8_t> data);
};

struct BufferCapacity {
    std::uint32_t bufferSize = 0;  // bytes 4-7
    std::uint32_t blankLength = 0; // bytes 8-11

    static BufferCapacity parse(std::span<const std::uint8_t> data);
};

// The formatted capacity the engine takes from READ FORMAT CAPACITIES: the blocks of the first
// of the three descriptors at bytes 4, 12 and 20 whose bytes 4-7 are 00h 00h 08h 00h (type 0,
// 2048-byte blocks); 0 when none matches.
std::uint32_t formatCapacityOf(std::span<const std::uint8_t> data);

} // namespace dw
