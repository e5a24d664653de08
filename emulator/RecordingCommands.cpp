#include "RecordingCommands.h"

#include "base/BigEndian.h"
#include "emulator/CommandContext.h"
#include "emulator/MediumFormat.h"
#include "emulator/ModePages.h"

namespace emu {

namespace {

constexpr std::size_t kSector = format::kSectorSize;

void readSectors(CommandContext& c, std::uint32_t lba, std::uint32_t count) {
    if (count == 0)
        return;
    if (!c.medium()->isReadable(lba, count))
        return c.fail(sense::kLbaOutOfRange);
    const auto out = c.dataIn(std::size_t{count} * kSector);
    c.image().read(lba, out.first(out.size() / kSector * kSector));
}

// The loaded disc can be recorded by this drive at all.
bool recordable(CommandContext& c) {
    const MediumState& m = *c.medium();
    return !isPressed(m.kind) && c.model().canWrite(m.kind);
}

// Multi-session field of the selected write parameters: 11b keeps the disc appendable.
bool appendableSelected(CommandContext& c) {
    const auto& page = c.state().writeParameters;
    return page.size() > 3 && (page[3] >> 6) == 3;
}

// A test write records nothing, yet the recorder goes on as if it had: the simulation starts
// at the disc's next writable address and each write must follow the one before, within what
// the disc would take.
void simulateWrite(CommandContext& c, std::uint32_t lba, std::uint32_t count) {
    const MediumState& m = *c.medium();
    std::optional<SimulatedRun>& run = c.state().simulatedRun;
    const SenseCode onDisc = m.checkWrite(lba, count);
    if (onDisc == sense::kNone) {
        run = SimulatedRun{lba, count};
        return;
    }
    if (!run || lba != run->start + run->sectors)
        return c.fail(onDisc);
    MediumState pretended = m;
    pretended.recordWrite(run->start, run->sectors);
    if (const SenseCode refused = pretended.checkWrite(lba, count); refused != sense::kNone)
        return c.fail(refused);
    run->sectors += count;
}

// Bytes per second the disc takes at the write speed chosen for it.
std::uint64_t writeRate(CommandContext& c) {
    const MediumKind kind = c.medium()->kind;
    const std::uint64_t speed =
        chooseSpeed(c.state().requestedWriteSpeed, c.model().writeSpeedsFor(kind));
    return isCd(kind) ? speed * kCdBytesPerSecond1x / kCdSpeed1x
                      : speed * kDvdBytesPerSecond1x / kDvdSpeed1x;
}

// A paced write passes the drive buffer (the drive has already waited for room). A buffer that
// ran empty while the track went on is an underrun: with protection the drive stops and picks
// up where it stopped; without, the track is broken off there and the write fails, what was
// written before it staying on the disc.
bool passBuffer(CommandContext& c, std::uint32_t count) {
    if (!c.state().paced)
        return true;
    DriveBuffer& buffer = c.buffer();
    if (buffer.ranEmpty()) {
        ++c.state().underruns;
        if (!c.underrunProtectionSelected()) {
            buffer.endRun();
            c.fail(sense::kLossOfStreaming);
            return false;
        }
    }
    buffer.add(count * static_cast<std::uint32_t>(kSector), writeRate(c));
    return true;
}

} // namespace

void read10(CommandContext& c) {
    readSectors(c, c.cdb32(2), c.cdb16(7));
}

void read12(CommandContext& c) {
    readSectors(c, c.cdb32(2), c.cdb32(6));
}

void readCd(CommandContext& c) {
    const std::uint8_t sectorType = (c.cdb(1) >> 2) & 0x07;
    if ((sectorType != 0 && sectorType != 2) || c.cdb(9) != 0x10 || c.cdb(10) != 0)
        return c.fail(sense::kInvalidFieldInCdb); // user data of mode 1 sectors only
    if (!isCd(c.medium()->kind))
        return c.fail(sense::kIncompatibleFormat);
    readSectors(c, c.cdb32(2), c.cdb24(6));
}

void write10(CommandContext& c) {
    const std::uint32_t lba = c.cdb32(2);
    const std::uint32_t count = c.cdb16(7);
    if (count == 0)
        return;
    const auto data = c.dataOut();
    if (data.size() < std::size_t{count} * kSector)
        return c.fail(sense::kInvalidFieldInCdb);
    if (!recordable(c))
        return c.fail(isPressed(c.medium()->kind) ? sense::kInvalidWriteAddress
                                                  : sense::kCannotWriteIncompatible);
    if (c.testWriteSelected()) {
        simulateWrite(c, lba, count);
        if (!c.failed())
            passBuffer(c, count);
        return;
    }
    MediumState& m = *c.medium();
    if (const SenseCode refused = m.checkWrite(lba, count); refused != sense::kNone)
        return c.fail(refused);
    if (!passBuffer(c, count))
        return;
    c.image().write(lba, data.first(std::size_t{count} * kSector));
    m.recordWrite(lba, count);
}

void synchronizeCache(CommandContext& c) {
    c.buffer().endRun();
    if (c.cdb(1) & 0x02)
        c.startBackgroundOperation(sense::kLongWriteInProgress);
}

void reserveTrack(CommandContext& c) {
    if (!recordable(c))
        return c.fail(sense::kCannotWriteIncompatible);
    if (c.cdb(1) & 0x01) // reservation by address is not provided
        return c.fail(sense::kInvalidFieldInCdb);
    if (c.testWriteSelected())
        return;
    if (const SenseCode refused = c.medium()->reserveTrack(c.cdb32(5)); refused != sense::kNone)
        c.fail(refused);
}

void closeTrackSession(CommandContext& c) {
    c.buffer().endRun();
    if (!recordable(c))
        return c.fail(isPressed(c.medium()->kind) ? sense::kInvalidFieldInCdb
                                                  : sense::kCannotWriteIncompatible);
    MediumState& m = *c.medium();
    const std::uint8_t function = c.cdb(2) & 0x07;
    const std::uint32_t track = c.cdb16(4);
    const bool plusR = m.kind == MediumKind::DvdPlusR || m.kind == MediumKind::DvdPlusRDl;
    SenseCode result = sense::kNone;
    if (c.testWriteSelected()) {
        result = function <= 2 ? sense::kNone : sense::kInvalidFieldInCdb;
        c.state().simulatedRun.reset(); // the simulated track or session ends here
    } else if (m.isRandomAccess() || m.needsFormat()) {
        // Random-access discs have nothing to close; DVD+RW takes function 3 (stop format).
        result = function >= 1 && function <= 3 ? sense::kNone : sense::kInvalidFieldInCdb;
    } else if (function == 1) {
        result = m.closeTrack(track);
    } else if (function == 2) {
        result = m.closeSession(plusR || appendableSelected(c));
    } else if ((function == 5 || function == 6) && plusR) {
        result = m.finalizeDisc();
    } else {
        result = sense::kInvalidFieldInCdb;
    }
    if (result != sense::kNone)
        return c.fail(result);
    if (c.cdb(1) & 0x01)
        c.startBackgroundOperation(sense::kLongWriteInProgress);
}

void formatUnit(CommandContext& c) {
    if ((c.cdb(1) & 0x17) != 0x11) // format data follows, format code 1
        return c.fail(sense::kInvalidFieldInCdb);
    const auto list = c.dataOut();
    if (list.size() < 12 || base::readBe16(list, 2) != 8)
        return c.fail(sense::kInvalidFieldInParameters);
    const bool immediate = list[1] & 0x02;
    const std::uint8_t type = list[8] >> 2;
    const std::uint32_t parameter = base::readBe24(list, 9);
    MediumState& m = *c.medium();
    if (!recordable(c) || (m.kind != MediumKind::DvdPlusRw && m.kind != MediumKind::DvdRw &&
                           m.kind != MediumKind::DvdRam))
        return c.fail(sense::kCannotFormat);

    bool clears = true;
    if (m.kind == MediumKind::DvdPlusRw && type == 0x26) {
        m.formatted = true;
    } else if (m.kind == MediumKind::DvdRw && (type == 0x15 || type == 0x10)) {
        m.tracks.clear(); // quick or full format to restricted overwrite: old data is gone
        m.closedSessions = 0;
        m.finalized = false;
        m.formatted = true;
    } else if (m.kind == MediumKind::DvdRw && type == 0x13 && m.formatted) {
        clears = false; // quick grow of a restricted-overwrite disc keeps its data
    } else if (m.kind == MediumKind::DvdRam && type == 0x00 && parameter == kSector) {
    } else {
        return c.fail(sense::kInvalidFieldInParameters);
    }
    if (clears)
        c.image().clear();
    c.buffer().endRun();
    c.state().simulatedRun.reset();
    if (immediate)
        c.startBackgroundOperation(sense::kFormatInProgress);
}

void blank(CommandContext& c) {
    const std::uint8_t type = c.cdb(1) & 0x07;
    if (type > 1) // the whole disc or minimal blanking
        return c.fail(sense::kInvalidFieldInCdb);
    MediumState& m = *c.medium();
    if (!recordable(c) || (m.kind != MediumKind::CdRw && m.kind != MediumKind::DvdRw))
        return c.fail(sense::kCannotWriteIncompatible);
    m.blankDisc();
    c.image().clear();
    c.buffer().endRun();
    c.state().simulatedRun.reset();
    if (c.cdb(1) & 0x10)
        c.startBackgroundOperation(sense::kOperationInProgress);
}

void sendOpcInformation(CommandContext& c) {
    if (!recordable(c))
        c.fail(sense::kCannotWriteIncompatible);
}

void sendDvdStructure(CommandContext& c) {
    const std::uint8_t formatCode = c.cdb(7);
    const std::size_t length = c.cdb16(8);
    const auto data = c.dataOut();
    const MediumKind kind = c.medium()->kind;
    if (formatCode != 0x0F || (kind != MediumKind::DvdR && kind != MediumKind::DvdRw))
        return c.fail(sense::kInvalidFieldInCdb); // only the time stamp of DVD-R and DVD-RW
    if (length < 4 || data.size() < length || base::readBe16(data, 0) + 2u > length)
        return c.fail(sense::kInvalidFieldInParameters);
}

} // namespace emu
