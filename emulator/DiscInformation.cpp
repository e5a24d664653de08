/*
 * Builds the replies of READ DISC INFORMATION, READ TRACK INFORMATION, READ TOC/PMA/ATIP, READ
 * FORMAT CAPACITIES and READ CAPACITY from the loaded disc's state. Track data comes from
 * trackReport, which is given the image's content end on random-access discs and 0 otherwise. CD
 * addresses can be sent as MSF, with LBA 0 at 00:02:00. Each handler reads c.medium() without a
 * check, and the command table marks every one of these commands as needing a disc.
 */
#include "DiscInformation.h"

#include "base/BigEndian.h"
#include "emulator/CommandContext.h"

#include <algorithm>
#include <array>

namespace emu {

namespace {

// MSF address of a CD sector (LBA + 150, as MMC counts it).
struct Msf {
    std::uint8_t minute, second, frame;
};

Msf toMsf(std::uint32_t lba) {
    // A minute is 4500 frames (60 × 75). For example, LBA 0 becomes 00:02:00 and LBA 4350 becomes
    // 01:00:00.
    const std::uint32_t f = lba + 150;
    return {static_cast<std::uint8_t>(f / 4500), static_cast<std::uint8_t>(f / 75 % 60),
            static_cast<std::uint8_t>(f % 75)};
}

void putAddress(std::span<std::uint8_t> data, std::size_t at, std::uint32_t lba, bool msf) {
    if (!msf)
        return base::writeBe32(data, at, lba);
    const Msf m = toMsf(lba);
    // The MSF form leaves the first byte zero and puts minute, second and frame in the next three
    // bytes.
    data[at] = 0;
    data[at + 1] = m.minute;
    data[at + 2] = m.second;
    data[at + 3] = m.frame;
}

// Start of the ATIP lead-in of the emulated CDs: 97:26:66.
constexpr Msf kLeadInStart{97, 26, 66};

std::uint32_t contentEnd(CommandContext& c) {
    // Only random-access discs pass the image's content end; sequential and pressed discs pass 0.
    return c.medium()->isRandomAccess() ? c.image().contentEnd() : 0;
}

void answerTrack(CommandContext& c, const TrackReport& t) {
    std::array<std::uint8_t, 48> data{};
    // The length field excludes its own two bytes, so it reads 46.
    base::writeBe16(data, 0, data.size() - 2);
    data[2] = static_cast<std::uint8_t>(t.number);
    data[3] = static_cast<std::uint8_t>(t.session);
    data[5] = isCd(c.medium()->kind) ? 0x04 : 0x05;
    // Byte 6 carries the reserved, blank and packet flags, and its low nibble is 0x0F for a blank
    // track and 0x01 otherwise.
    data[6] = static_cast<std::uint8_t>((t.reservedTrack ? 0x80 : 0) | (t.blank ? 0x40 : 0) |
                                        (t.fixedPacket ? 0x30 : 0) | (t.blank ? 0x0F : 0x01));
    data[7] =
        static_cast<std::uint8_t>((t.lastRecordedValid ? 2 : 0) | (t.nextWritableValid ? 1 : 0));
    base::writeBe32(data, 8, t.start);
    base::writeBe32(data, 12, t.nextWritableValid ? t.nextWritable : 0);
    base::writeBe32(data, 16, t.freeBlocks);
    base::writeBe32(data, 20, t.packetSize);
    base::writeBe32(data, 24, t.size);
    base::writeBe32(data, 28, t.lastRecordedValid ? t.lastRecorded : 0);
    // These are the high bytes of the track and session numbers, whose low bytes sit in bytes 2
    // and 3.
    data[32] = static_cast<std::uint8_t>(t.number >> 8);
    data[33] = static_cast<std::uint8_t>(t.session >> 8);
    c.answer(data, c.cdb16(7));
}

std::optional<TrackReport> trackContaining(const MediumState& m, std::uint32_t lba,
                                           std::uint32_t end) {
    for (std::uint32_t n = 1; n <= m.lastTrackInLastSession(); ++n) {
        const auto t = m.trackReport(n, end);
        // A track of size 0 is treated as one sector long, so an address equal to its start still
        // finds it.
        if (t && lba >= t->start && lba < t->start + std::max<std::uint32_t>(t->size, 1))
            return t;
    }
    return std::nullopt;
}

void answerAtip(CommandContext& c) {
    const MediumState& m = *c.medium();
    // Only models that read ATIP answer, and only with a CD-R or CD-RW loaded; anything else fails
    // with invalid field.
    if (!c.model().readsAtip || (m.kind != MediumKind::CdR && m.kind != MediumKind::CdRw))
        return c.fail(sense::kInvalidFieldInCdb);
    std::array<std::uint8_t, 28> data{};
    base::writeBe16(data, 0, data.size() - 2);
    data[4] = 0x52; // indicative writing power, reference speed
    data[5] = 0x40; // unrestricted use
    data[6] = m.kind == MediumKind::CdRw ? 0xC0 : 0x80;
    data[8] = kLeadInStart.minute;
    data[9] = kLeadInStart.second;
    data[10] = kLeadInStart.frame;
    // The lead-out start comes from the capacity. For example, a capacity of 359849 gives
    // 79:59:74.
    const Msf leadOut = toMsf(m.capacity);
    data[12] = leadOut.minute;
    data[13] = leadOut.second;
    data[14] = leadOut.frame;
    c.answer(data, c.cdb16(7));
}

// Recorded tracks as the TOC lists them: closed tracks of sequential and pressed discs, or
// the one track of a random-access disc.
std::vector<TrackReport> tocTracks(CommandContext& c) {
    const MediumState& m = *c.medium();
    std::vector<TrackReport> out;
    const std::uint32_t end = contentEnd(c);
    for (std::uint32_t n = 1; n <= m.lastTrackInLastSession(); ++n) {
        const auto t = m.trackReport(n, end);
        if (t && t->complete && !t->blank)
            out.push_back(*t);
    }
    return out;
}

void answerToc(CommandContext& c, bool sessionInfo) {
    // Bit 1 of CDB byte 1 asks for MSF addresses instead of LBAs.
    const bool msf = c.cdb(1) & 0x02;
    const auto tracks = tocTracks(c);
    // With no complete recorded track there is no TOC to send, so the request fails.
    if (tracks.empty())
        return c.fail(sense::kInvalidFieldInCdb);
    std::vector<std::uint8_t> data(4, 0);
    auto addDescriptor = [&](std::uint32_t number, std::uint32_t lba) {
        const std::size_t at = data.size();
        data.resize(at + 8, 0);
        data[at + 1] = 0x14; // data track, Q sub-channel position
        data[at + 2] = static_cast<std::uint8_t>(number);
        putAddress(data, at + 4, lba, msf);
    };
    if (sessionInfo) {
        // The search always succeeds, because the last track itself belongs to the last session.
        const TrackReport& first = *std::find_if(tracks.begin(), tracks.end(), [&](auto& t) {
            return t.session == tracks.back().session;
        });
        // Session info reports first session 1 and the last session's number, with one descriptor
        // for the first track of that last session.
        data[2] = 1;
        data[3] = static_cast<std::uint8_t>(tracks.back().session);
        addDescriptor(first.number, first.start);
    } else {
        // CDB byte 6 gives the first track to list, and 0 counts as 1. The header still names the
        // first and last recorded tracks, whichever descriptors follow.
        const std::uint32_t from = std::max<std::uint32_t>(c.cdb(6), 1);
        data[2] = static_cast<std::uint8_t>(tracks.front().number);
        data[3] = static_cast<std::uint8_t>(tracks.back().number);
        for (const TrackReport& t : tracks)
            if (t.number >= from)
                addDescriptor(t.number, t.start);
        const TrackReport& last = tracks.back();
        // The lead-out descriptor, numbered 0xAA, starts right after the last track. For example,
        // two tracks make 4 + 3 × 8 = 28 bytes and a length field of 26.
        addDescriptor(0xAA, last.start + last.size);
    }
    base::writeBe16(data, 0, static_cast<std::uint32_t>(data.size() - 2));
    c.answer(data, c.cdb16(7));
}

} // namespace

void readDiscInformation(CommandContext& c) {
    if (c.cdb(1) & 0x07) // only the standard disc information
        return c.fail(sense::kInvalidFieldInCdb);
    const MediumState& m = *c.medium();
    std::array<std::uint8_t, 34> data{};
    base::writeBe16(data, 0, data.size() - 2);
    // Byte 2 packs the erasable flag (0x10), the last session's state in bits 2-3 and the disc
    // status in bits 0-1.
    data[2] = static_cast<std::uint8_t>((isErasable(m.kind) ? 0x10 : 0) |
                                        (static_cast<std::uint8_t>(m.lastSessionState()) << 2) |
                                        static_cast<std::uint8_t>(m.discStatus()));
    data[3] = 1;
    const std::uint32_t sessions = m.sessionCount();
    const std::uint32_t firstTrack = m.firstTrackInLastSession();
    const std::uint32_t lastTrack = m.lastTrackInLastSession();
    data[4] = static_cast<std::uint8_t>(sessions);
    data[5] = static_cast<std::uint8_t>(firstTrack);
    data[6] = static_cast<std::uint8_t>(lastTrack);
    data[7] = 0x20; // unrestricted use
    // Bytes 9-11 hold the high bytes of the session count and track numbers whose low bytes are in
    // bytes 4-6.
    data[9] = static_cast<std::uint8_t>(sessions >> 8);
    data[10] = static_cast<std::uint8_t>(firstTrack >> 8);
    data[11] = static_cast<std::uint8_t>(lastTrack >> 8);
    const bool appendable =
        m.discStatus() == DiscStatus::Empty || m.discStatus() == DiscStatus::Incomplete;
    // A disc that is neither empty nor incomplete gets all ones in both address fields. An
    // appendable CD sends its lead-in start and its capacity as MSF. Any other appendable disc
    // sends only its capacity, as an LBA at byte 20.
    if (!appendable) {
        base::writeBe32(data, 16, 0xFFFFFFFF);
        base::writeBe32(data, 20, 0xFFFFFFFF);
    } else if (isCd(m.kind)) {
        data[17] = kLeadInStart.minute;
        data[18] = kLeadInStart.second;
        data[19] = kLeadInStart.frame;
        putAddress(data, 20, m.capacity, true);
    } else {
        base::writeBe32(data, 20, m.capacity);
    }
    c.answer(data, c.cdb16(7));
}

void readTrackInformation(CommandContext& c) {
    const MediumState& m = *c.medium();
    const std::uint32_t address = c.cdb32(2);
    const std::uint32_t end = contentEnd(c);
    std::optional<TrackReport> track;
    // The two low bits of CDB byte 1 say how the address is read. Type 3, or an address that
    // matches no track, fails with invalid field.
    switch (c.cdb(1) & 0x03) {
    case 0: // logical block address
        track = trackContaining(m, address, end);
        break;
    case 1: // track number
        track = m.trackReport(address, end);
        break;
    case 2: // session number: its first track
        // The loop stops at the first track of the requested session, because track stays set once
        // found.
        for (std::uint32_t n = 1; n <= m.lastTrackInLastSession() && !track; ++n) {
            const auto t = m.trackReport(n, end);
            if (t && t->session == address)
                track = t;
        }
        break;
    default:
        break;
    }
    if (!track)
        return c.fail(sense::kInvalidFieldInCdb);
    answerTrack(c, *track);
}

void readTocPmaAtip(CommandContext& c) {
    switch (c.cdb(2) & 0x0F) {
    case 0:
        return answerToc(c, false);
    case 1:
        return answerToc(c, true);
    case 4:
        return answerAtip(c);
    default:
        return c.fail(sense::kInvalidFieldInCdb);
    }
}

void readFormatCapacities(CommandContext& c) {
    const MediumState& m = *c.medium();
    std::vector<std::uint8_t> data(4, 0);
    auto add = [&](std::uint32_t blocks, std::uint8_t typeByte, std::uint32_t parameter) {
        const std::size_t at = data.size();
        data.resize(at + 8, 0);
        base::writeBe32(data, at, blocks);
        data[at + 4] = typeByte;
        base::writeBe24(data, at + 5, parameter);
    };
    // In the first, current-capacity descriptor, 1 marks the disc unformatted and 2 formatted.
    // Each 8-byte descriptor holds a block count, the type byte and a 24-bit parameter.
    constexpr std::uint8_t kUnformatted = 1, kFormatted = 2;
    const std::uint32_t blockLength = 2048;
    const std::uint32_t blocks = m.capacity;
    switch (m.kind) {
    case MediumKind::DvdPlusRw:
        add(blocks, m.formatted ? kFormatted : kUnformatted, blockLength);
        // Later descriptors put a format type in the upper six bits of the type byte, hence the
        // shift by 2.
        add(blocks, 0x26 << 2, 0);
        break;
    case MediumKind::DvdRw:
        // A DVD-RW counts as formatted once it holds any track, even when formatted is false.
        add(blocks, m.formatted || !m.tracks.empty() ? kFormatted : kUnformatted, blockLength);
        add(blocks, 0x00, blockLength);
        add(blocks, (m.formatted ? 0x13 : 0x15) << 2, 16);
        break;
    case MediumKind::DvdRam:
        add(blocks, kFormatted, blockLength);
        add(blocks, 0x00, blockLength);
        break;
    default:
        add(blocks, kFormatted, blockLength);
        break;
    }
    // Byte 3 gives the list length after the 4-byte header. For example, a DVD-RW lists three
    // descriptors, so byte 3 is 24.
    data[3] = static_cast<std::uint8_t>(data.size() - 4);
    c.answer(data, c.cdb16(7));
}

void readCapacity(CommandContext& c) {
    const MediumState& m = *c.medium();
    // Random-access discs start from their full capacity; the end then becomes the furthest
    // recorded sector of any track.
    std::uint32_t end = m.isRandomAccess() ? m.capacity : 0;
    for (const Track& t : m.tracks)
        end = std::max(end, t.start + t.recorded);
    std::array<std::uint8_t, 8> data{};
    // The reply holds the last block address, end minus 1, or 0 for an empty disc. For example,
    // one track starting at 0 with 1000 sectors recorded gives 999.
    base::writeBe32(data, 0, end == 0 ? 0 : end - 1);
    base::writeBe32(data, 4, 2048);
    // The reply is a fixed 8 bytes, so the allocation length passed is 8 rather than a field read
    // from the CDB.
    c.answer(data, 8);
}

} // namespace emu
