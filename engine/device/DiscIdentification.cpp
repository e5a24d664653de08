/*
 * Answers questions about the disc by sending MMC commands through DriveCommands and reading the
 * answers it keeps (configuration, disc and track information, raw answer bytes). Most queries
 * start with detectMediaType, and several set write parameters by MODE SELECT before asking about
 * tracks, so one query can send many commands. The media kind is tried from the current profile,
 * then the ATIP, then disc information, then a bare TEST UNIT READY.
 */
#include "DiscIdentification.h"

#include "engine/device/MediaCode.h"
#include "engine/device/MmcCommands.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dw {

namespace {

constexpr std::uint16_t kDiscInformationLength = 66;
constexpr std::uint16_t kConfigurationLength = 112;
// Track number FFh asks READ TRACK INFORMATION for the invisible track.
constexpr std::uint8_t kInvisibleTrack = 0xFF;
constexpr std::uint32_t kUnknownTrackSize = TrackInformation::kUnknownSize;

bool isAnyOf(std::uint8_t code, std::initializer_list<std::uint8_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Reinterprets an ATIP byte as signed, so 80h to FFh become -128 to -1 in the sum in totalBlocks.
std::int32_t asSigned(std::uint8_t byte) {
    return static_cast<std::int8_t>(byte);
}

} // namespace

// Only references are held, so both objects must outlive this one.
DiscIdentification::DiscIdentification(DriveCommands& commands,
                                       const DriveCapabilities& capabilities)
    : commands_(commands), capabilities_(capabilities) {}

// Multi-session is always 0 here, and buffer underrun protection comes from the capabilities page
// last read.
int DiscIdentification::setWriteParameters(int testWrite, int burnProof, std::uint8_t mediaCode) {
    return commands_.setWriteParameters(testWrite, burnProof, 0, mediaCode,
                                        capabilities_.bufferUnderrunProtection());
}

std::uint8_t DiscIdentification::detectMediaType() {
    // First choice: the current profile of a GET CONFIGURATION answer, mapped to a media code.
    if (commands_.getConfiguration(kConfigurationLength, 0x0000))
        return media::fromProfile(
            ConfigurationAnswer::parse(commands_.configurationData()).currentProfile);
    if (commands_.readTocPmaAtip(mmc::kTocFormatAtip, true, 0, 30)) {
        const auto atip = commands_.answer(2);
        // A shorter answer counts as byte 0 and so as CD-ROM; bit 7 set gives a recordable kind,
        // which bit 6 splits into CD-RW or CD-R.
        const std::uint8_t discType = atip.size() > 6 ? atip[6] : 0;
        if (discType & 0x80)
            return (discType & 0x40) ? media::kCdRw : media::kCdR;
        return media::kCdRom;
    }
    // Disc information only says erasable or not, so the disc is taken as CD-RW or CD-R.
    if (commands_.readDiscInformation(kDiscInformationLength))
        return commands_.discInformation().erasable ? media::kCdRw : media::kCdR;
    // Last resort: a ready unit counts as CD-ROM, otherwise there is no medium.
    return commands_.testUnitReady() ? media::kCdRom : media::kNone;
}

int DiscIdentification::erasable() {
    const std::uint8_t kind = detectMediaType();
    // The range test relies on the media codes from kDvdRam to kDvdPlusRw being numbered
    // consecutively in MediaCode.
    if (kind >= media::kDvdRam && kind <= media::kDvdPlusRw)
        return 1;
    if (commands_.readDiscInformation(kDiscInformationLength))
        return commands_.discInformation().erasable ? 1 : 0;
    return 0;
}

int DiscIdentification::writable() {
    const std::uint8_t kind = detectMediaType();
    if (isAnyOf(kind, {media::kDvdRam, media::kDvdMinusRwRestricted, media::kDvdPlusRw}))
        return 1;
    if (commands_.readDiscInformation(kDiscInformationLength)) {
        const DiscInformation info = commands_.discInformation();
        // Disc status 0 or 1 is writable at once and status 2 with last-session state 3 is not;
        // any other combination is settled by track information below.
        if (info.discStatus == 0 || info.discStatus == 1)
            return 1;
        if (info.discStatus == 2 && info.lastSessionState == 3)
            return 0;
    }
    const DriveSettings& s = commands_.settings();
    // The result of setting write parameters is ignored, and the track query runs even if it
    // failed.
    setWriteParameters(s.testWrite, s.burnProof, kind);
    // The invisible track is tried first, then the track after the last one; with last track 3
    // that is track 4, and with no disc information it is track 1.
    if (commands_.readTrackInformation(kInvisibleTrack) ||
        commands_.readTrackInformation(lastTrackInLastSession() + 1u))
        return commands_.trackInformation().freeBlocks != 0 ? 1 : 0;
    return 0;
}

std::uint8_t DiscIdentification::sessionsOnDisc() {
    if (commands_.readDiscInformation(kDiscInformationLength)) {
        const DiscInformation info = commands_.discInformation();
        const bool lastOpen = info.lastSessionState == 0 || info.lastSessionState == 1;
        // An open last session (state 0 or 1) is not counted; 3 sessions with the last incomplete
        // give 2.
        return static_cast<std::uint8_t>(info.sessions - (lastOpen ? 1 : 0));
    }
    // Without disc information, only DVD-RAM is taken to hold one session.
    return detectMediaType() == media::kDvdRam ? 1 : 0;
}

std::int32_t DiscIdentification::totalBlocks() {
    const std::uint8_t kind = detectMediaType();
    setWriteParameters(0, 0, kind);
    // Restricted-overwrite DVD-RW takes its size from the formatted capacity alone.
    if (kind == media::kDvdMinusRwRestricted)
        return static_cast<std::int32_t>(formatCapacity());
    if (commands_.readTocPmaAtip(mmc::kTocFormatAtip, true, 0, 120)) {
        const auto atip = commands_.answer(2);
        // A byte past a short answer reads as 0. Example: bytes 11 to 14 of 0, 79, 59, 74 give
        // 79*4500 + 59*75 + 74 = 359999.
        auto at = [&](std::size_t i) {
            return asSigned(i < atip.size() ? atip[i] : 0);
        };
        // The last possible start of the lead-out, as minutes, seconds and frames.
        return at(11) * 270000 + at(12) * 4500 + at(13) * 75 + at(14);
    }
    // The end of the last track is start plus size, so start 0 and size 300000 give 300000; a
    // fixed-packet track gives its size, and an unknown size gives 0.
    if (commands_.readDiscInformation(kDiscInformationLength) &&
        commands_.readTrackInformation(commands_.discInformation().lastTrackInLastSession)) {
        const TrackInformation& track = commands_.trackInformation();
        if (track.trackSize == kUnknownTrackSize)
            return 0;
        if (track.fixedPacket)
            return static_cast<std::int32_t>(track.trackSize);
        return static_cast<std::int32_t>(track.trackStart + track.trackSize);
    }
    // Neither ATIP nor track information answered, so the formatted capacity is used, or 0 when
    // that command fails too.
    return static_cast<std::int32_t>(formatCapacity());
}

std::int32_t DiscIdentification::freeBlocks() {
    const std::uint8_t kind = detectMediaType();
    // A disc that is not writable reports no free blocks, whatever its tracks say.
    if (writable() == 0)
        return 0;
    setWriteParameters(0, 0, kind);
    // Its result is ignored; if it fails, the track number below comes from the disc information
    // kept by an earlier successful read.
    commands_.readDiscInformation(kDiscInformationLength);
    const bool randomAccess = kind == media::kDvdRam || kind == media::kDvdPlusRw;
    if (commands_.readTrackInformation(commands_.discInformation().lastTrackInLastSession)) {
        const TrackInformation& track = commands_.trackInformation();
        if (track.trackSize == kUnknownTrackSize)
            return 0;
        // Restricted overwrite gives capacity minus track size, and random-access kinds give track
        // size minus the ISO volume, for example 2295104 - 100000 = 2195104; other kinds take the
        // larger of free blocks and track size.
        if (kind == media::kDvdMinusRwRestricted)
            return static_cast<std::int32_t>(formatCapacity() - track.trackSize);
        if (randomAccess)
            return static_cast<std::int32_t>(track.trackSize - readVolumeSize());
        return static_cast<std::int32_t>(std::max(track.freeBlocks, track.trackSize));
    }
    // With no track information, only random-access discs get an answer, from the formatted
    // capacity.
    if (randomAccess)
        return static_cast<std::int32_t>(formatCapacity() - readVolumeSize());
    return 0;
}

std::uint32_t DiscIdentification::readVolumeSize() {
    // The buffer starts as FFh bytes, which is neither descriptor type the loop below looks for.
    std::array<std::uint8_t, 2048> sector;
    sector.fill(0xFF);
    const std::uint8_t kind = detectMediaType();
    const DriveSettings& s = commands_.settings();
    setWriteParameters(s.testWrite, s.burnProof, kind);
    // A supplementary volume descriptor first, then the primary one.
    for (std::uint8_t type : {2, 1}) {
        // Each type searches sectors 16 to 31 in turn, so a supplementary descriptor anywhere
        // there beats a primary one at a lower sector; bytes 80 to 83 are the little-endian half
        // of the ISO 9660 volume space size.
        for (std::uint32_t lba = 16; lba < 32; ++lba) {
            if (commands_.read10(lba, 1, sector) && sector[0] == type &&
                std::memcmp(sector.data() + 1, "CD001", 5) == 0)
                return std::uint32_t{sector[80]} | (std::uint32_t{sector[81]} << 8) |
                       (std::uint32_t{sector[82]} << 16) | (std::uint32_t{sector[83]} << 24);
        }
    }
    return 0;
}

// Gives 0 when disc information cannot be read, so a caller that adds 1 asks for track 1.
std::uint8_t DiscIdentification::lastTrackInLastSession() {
    if (commands_.readDiscInformation(kDiscInformationLength))
        return commands_.discInformation().lastTrackInLastSession;
    return 0;
}

std::uint32_t DiscIdentification::formatCapacity() {
    if (commands_.readFormatCapacities())
        return formatCapacityOf(commands_.answer(4)); // 3 reserved bytes, then the list length
    return 0;
}

} // namespace dw
