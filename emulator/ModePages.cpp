/*
 * Answers MODE SENSE (10) by building one page (write parameters, capabilities or vendor) and
 * prefixing it with an 8-byte header and, on some models, an 8-byte block descriptor. MODE SELECT
 * (10) accepts only a write-parameters page, checks it and stores it in the drive state, and later
 * current-value senses return that stored copy. The capabilities page combines model properties
 * with live state: the lock flag, the speeds requested by SET CD SPEED and the disc in a closed
 * tray.
 */
#include "ModePages.h"

#include "base/BigEndian.h"
#include "emulator/CommandContext.h"

#include <algorithm>

namespace emu {

namespace {

// Taken from the top two bits of CDB byte 2. Saved is refused outright, and Changeable yields
// masks instead of values.
enum class PageControl { Current = 0, Changeable = 1, Default = 2, Saved = 3 };

constexpr std::uint8_t kWriteParametersPage = 0x05;
constexpr std::uint8_t kCapabilitiesPage = 0x2A;
constexpr std::uint8_t kVendorPage = 0x30;
// The descriptor length sits in header bytes 6–7, and the page starts right after the header plus
// the descriptor.
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kBlockDescriptorSize = 8;

// A disc lying in an open tray counts as absent, so current speeds fall back to the model-wide
// lists.
bool loadedDiscVisible(CommandContext& c) {
    return c.medium().has_value() && !c.state().trayOpen;
}

std::uint8_t readBits(const DriveModel& m) {
    std::uint8_t b = 0;
    b |= m.canRead(MediumKind::CdR) ? 0x01 : 0;
    b |= m.canRead(MediumKind::CdRw) ? 0x02 : 0;
    b |= m.canRead(MediumKind::DvdRom) ? 0x08 : 0;
    b |= m.canRead(MediumKind::DvdR) ? 0x10 : 0;
    b |= m.canRead(MediumKind::DvdRam) ? 0x20 : 0;
    return b;
}

std::uint8_t writeBits(const DriveModel& m) {
    std::uint8_t b = 0;
    b |= m.canWrite(MediumKind::CdR) ? 0x01 : 0;
    b |= m.canWrite(MediumKind::CdRw) ? 0x02 : 0;
    // A model flag rather than a medium kind, so this bit is set even when the model can write no
    // disc.
    b |= m.testWrite ? 0x04 : 0;
    b |= m.canWrite(MediumKind::DvdR) ? 0x10 : 0;
    b |= m.canWrite(MediumKind::DvdRam) ? 0x20 : 0;
    return b;
}

// Used when no disc is visible; a model with any DVD write speed reports its DVD list even if it
// also writes CDs.
const std::vector<std::uint16_t>& defaultWriteSpeeds(const DriveModel& m) {
    if (!m.dvdWriteSpeeds.empty())
        return m.dvdWriteSpeeds;
    return m.cdWriteSpeeds;
}

std::vector<std::uint8_t> capabilitiesPage(CommandContext& c, PageControl control) {
    const DriveModel& m = c.model();
    // The length byte 0x1E counts the bytes after the two-byte page header, so the page is 32
    // bytes.
    std::vector<std::uint8_t> page(0x1E + 2, 0);
    page[0] = kCapabilitiesPage;
    page[1] = 0x1E;
    // The mask is all zero: no field of this page may be changed by the host.
    if (control == PageControl::Changeable)
        return page;
    page[2] = readBits(m);
    page[3] = writeBits(m);
    page[4] = (m.bufferUnderrunProtection ? 0x80 : 0) | 0x40; // BUF, multi-session
    page[6] = 0x29 | (c.state().locked ? 0x02 : 0);           // tray, eject, lock
    base::writeBe16(page, 12, m.bufferKiB);

    // Default reports the model maxima as both maximum and current speeds; only Current narrows
    // them to the disc and the request.
    std::uint16_t maxRead = m.maxReadSpeed();
    std::uint16_t maxWrite = m.maxWriteSpeed();
    std::uint16_t read = maxRead;
    std::uint16_t write = maxWrite;
    if (control == PageControl::Current) {
        const std::vector<std::uint16_t>* writeSpeeds = &defaultWriteSpeeds(m);
        if (loadedDiscVisible(c)) {
            const MediumKind kind = c.medium()->kind;
            // A loaded disc the model cannot read reports read speed 0; maximum write is the last
            // entry of the disc's list, or 0 when that list is empty.
            maxRead = m.canRead(kind) ? m.readSpeedFor(kind) : 0;
            writeSpeeds = &m.writeSpeedsFor(kind);
            maxWrite = writeSpeeds->empty() ? 0 : writeSpeeds->back();
        }
        const std::uint16_t requestedRead = c.state().requestedReadSpeed;
        // Read speed is clamped, not snapped to a list: with maxRead 7056, request FFFFh gives
        // 7056, 1764 gives 1764 and 10000 gives 7056.
        read = requestedRead == 0xFFFF ? maxRead : std::min(requestedRead, maxRead);
        // Write speed is snapped to the list: with {1764, 3528, 7056}, request 5000 gives 3528 and
        // request 1000 gives 1764.
        write = chooseSpeed(c.state().requestedWriteSpeed, *writeSpeeds);
    }
    base::writeBe16(page, 8, maxRead);
    base::writeBe16(page, 14, read);
    base::writeBe16(page, 18, maxWrite);
    base::writeBe16(page, 20, write);
    base::writeBe16(page, 28, write);
    return page;
}

std::vector<std::uint8_t> writeParametersPage(CommandContext& c, PageControl control) {
    // Bytes set to FFh mark fields the host may change; every other byte stays zero.
    if (control == PageControl::Changeable) {
        std::vector<std::uint8_t> mask(0x32 + 2, 0);
        mask[0] = kWriteParametersPage;
        mask[1] = 0x32;
        for (std::size_t i : {2, 3, 4, 5, 8, 10, 11, 12, 13, 14, 15})
            mask[i] = 0xFF;
        return mask;
    }
    // Before any accepted MODE SELECT, and for Default, the initial parameters are returned.
    if (control == PageControl::Current && !c.state().writeParameters.empty())
        return c.state().writeParameters;
    return initialWriteParameters();
}

std::vector<std::uint8_t> vendorPage() {
    std::vector<std::uint8_t> page(0x0E + 2, 0);
    page[0] = kVendorPage;
    page[1] = 0x0E;
    page[2] = 0x01; // underrun protection available
    return page;
}

// Checks a page 05h sent by the host; the combinations the engine builds for every disc kind
// are accepted whatever disc is loaded, as recorders do.
bool acceptableWriteParameters(std::span<const std::uint8_t> page) {
    // The length byte must be exactly 32h, and the span must hold the whole page.
    if (page.size() < 0x32 + 2 || page[1] != 0x32)
        return false;
    const std::uint8_t writeType = page[2] & 0x0F;
    const std::uint8_t trackMode = page[3] & 0x0F;
    const std::uint8_t multiSession = page[3] >> 6;
    const std::uint8_t dataBlockType = page[4] & 0x0F;
    const bool fixedPacket = page[3] & 0x20;
    const std::uint32_t packetSize = base::readBe32(page, 10);
    // Example: page[3] = C4h gives multi-session 3 and track mode 4 with the fixed-packet bit
    // clear, so the packet size is not checked.
    return writeType <= 2 && (trackMode == 4 || trackMode == 5) && multiSession != 2 &&
           dataBlockType == 8 && (!fixedPacket || packetSize != 0);
}

} // namespace

// Keeps the last entry not above the request, which is the fastest when the list is ascending. A
// request below every entry keeps the first entry, and FFFFh keeps the last.
std::uint16_t chooseSpeed(std::uint16_t requested, const std::vector<std::uint16_t>& speeds) {
    if (speeds.empty())
        return 0;
    std::uint16_t chosen = speeds.front();
    for (std::uint16_t s : speeds)
        if (s <= requested)
            chosen = s;
    return chosen;
}

void modeSense10(CommandContext& c) {
    // Page control comes from the top two bits of CDB byte 2, and the page code from the low six.
    const auto control = static_cast<PageControl>(c.cdb(2) >> 6);
    const std::uint8_t code = c.cdb(2) & 0x3F;
    if (control == PageControl::Saved)
        return c.fail(sense::kInvalidFieldInCdb);
    std::vector<std::uint8_t> page;
    // Any other page code, including 3Fh, fails below.
    if (code == kWriteParametersPage)
        page = writeParametersPage(c, control);
    else if (code == kCapabilitiesPage)
        page = capabilitiesPage(c, control);
    else if (code == kVendorPage && c.model().vendorPage30)
        page = vendorPage();
    else
        return c.fail(sense::kInvalidFieldInCdb);

    // The DBD bit of CDB byte 1 suppresses the descriptor even on models that provide one.
    const bool withDescriptor = c.model().modeBlockDescriptor && !(c.cdb(1) & 0x08);
    const std::size_t descriptor = withDescriptor ? kBlockDescriptorSize : 0;
    std::vector<std::uint8_t> data(kHeaderSize + descriptor, 0);
    base::writeBe16(data, 6, static_cast<std::uint32_t>(descriptor));
    if (withDescriptor)
        base::writeBe24(data, kHeaderSize + 5, 2048); // block length
    data.insert(data.end(), page.begin(), page.end());
    // Mode data length excludes its own two bytes. Example: the capabilities page without a
    // descriptor gives 8 + 32 = 40 bytes, so the field is 38.
    base::writeBe16(data, 0, static_cast<std::uint32_t>(data.size() - 2));
    c.answer(data, c.cdb16(7));
}

void modeSelect10(CommandContext& c) {
    // The PF bit must be set.
    if (!(c.cdb(1) & 0x10)) // page format required
        return c.fail(sense::kInvalidFieldInCdb);
    const std::size_t length = c.cdb16(7);
    const auto data = c.dataOut();
    // The parameter list length must cover at least the header, and the data-out buffer must hold
    // that many bytes.
    if (length < kHeaderSize || data.size() < length)
        return c.fail(sense::kInvalidFieldInCdb);
    const auto list = data.first(length);
    // The mode data length of the header is reserved for MODE SELECT; an unchanged MODE SENSE
    // answer sent back keeps it, and recorders ignore it.
    const std::size_t pageAt = kHeaderSize + base::readBe16(list, 6);
    // Only the first page is examined, found after the header and the host's declared descriptor
    // length (8 puts it at byte 16). The page must have at least its code and length bytes.
    if (pageAt + 2 > list.size())
        return c.fail(sense::kInvalidFieldInParameters);
    const auto page = list.subspan(pageAt);
    // The page's declared length must fit in the list before the full content check runs.
    if ((page[0] & 0x3F) != kWriteParametersPage || page.size() < std::size_t{page[1]} + 2 ||
        !acceptableWriteParameters(page))
        return c.fail(sense::kInvalidFieldInParameters);
    // Exactly the declared page length is kept; any bytes after it are dropped.
    c.state().writeParameters.assign(page.begin(), page.begin() + page[1] + 2);
    // Clearing the top two bits leaves the bare page code in byte 0, as writeParametersPage
    // returns it on a later sense.
    c.state().writeParameters[0] &= 0x3F;
}

} // namespace emu
