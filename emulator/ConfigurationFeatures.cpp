/*
 * Answers GET CONFIGURATION from the drive model and the disc the host can see. profilesOf lists
 * the profiles of every readable disc kind. featuresOf builds the feature descriptors and marks
 * which are current for the loaded disc. getConfiguration filters them by request type and
 * starting feature, then packs them behind an 8-byte header.
 */
#include "ConfigurationFeatures.h"

#include "base/BigEndian.h"
#include "emulator/CommandContext.h"

#include <algorithm>

namespace emu {

namespace {

struct Feature {
    std::uint16_t code;
    bool current;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint16_t> profilesOf(const DriveModel& m) {
    // Profiles are sorted highest first and duplicates are dropped, so kinds sharing a profile
    // appear once; a DVD-RW also adds profileOf(k, true).
    std::vector<std::uint16_t> out;
    for (MediumKind k : m.reads) {
        out.push_back(profileOf(k, false));
        if (k == MediumKind::DvdRw)
            out.push_back(profileOf(k, true));
    }
    std::sort(out.begin(), out.end(), std::greater<>());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<Feature> featuresOf(const DriveModel& m, const MediumState* disc) {
    // With no visible disc the current profile is 0, and every feature gated by loaded() is
    // reported as not current.
    const std::uint16_t profile = disc ? disc->profile() : 0;
    auto loaded = [&](std::initializer_list<MediumKind> kinds) {
        return disc && std::find(kinds.begin(), kinds.end(), disc->kind) != kinds.end();
    };
    auto writeBit = [&](MediumKind k) {
        return static_cast<std::uint8_t>(m.canWrite(k) ? 1 : 0);
    };
    // The underrun bit (0x40) and the test-write bit (0x04) are shared by the CD and DVD-R writing
    // descriptors below.
    const std::uint8_t buf = m.bufferUnderrunProtection || m.vendorPage30 ? 0x40 : 0;
    const std::uint8_t test = m.testWrite ? 0x04 : 0;

    std::vector<Feature> f;
    std::vector<std::uint8_t> profileList;
    // Each profile descriptor is four bytes: the number high and low, a current flag, and a zero.
    // For example, a current profile 0x0011 gives 00 11 01 00.
    for (std::uint16_t p : profilesOf(m))
        profileList.insert(profileList.end(),
                           {static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                            static_cast<std::uint8_t>(p == profile ? 1 : 0), 0});
    f.push_back({0x0000, true, profileList});
    f.push_back({0x0001, true, {0, 0, 0, 2, 0, 0, 0, 0}}); // core: ATAPI
    f.push_back({0x0003, true, {0x29, 0, 0, 0}});          // tray, eject, lock
    f.push_back(
        {0x001E, loaded({MediumKind::CdRom, MediumKind::CdR, MediumKind::CdRw}), {0, 0, 0, 0}});
    if (m.canRead(MediumKind::DvdRom))
        f.push_back({0x001F, disc && !isCd(disc->kind), {0, 0, 0, 0}});
    if (m.canRead(MediumKind::DvdPlusRw))
        f.push_back(
            {0x002A, loaded({MediumKind::DvdPlusRw}), {writeBit(MediumKind::DvdPlusRw), 0, 0, 0}});
    if (m.canRead(MediumKind::DvdPlusR))
        f.push_back(
            {0x002B, loaded({MediumKind::DvdPlusR}), {writeBit(MediumKind::DvdPlusR), 0, 0, 0}});
    if (m.canWrite(MediumKind::CdR))
        f.push_back(
            {0x002D,
             loaded({MediumKind::CdR, MediumKind::CdRw}),
             {static_cast<std::uint8_t>(buf | test | (m.canWrite(MediumKind::CdRw) ? 2 : 0)), 0, 0,
              0}});
    if (m.canWrite(MediumKind::DvdR))
        f.push_back(
            {0x002F,
             loaded({MediumKind::DvdR, MediumKind::DvdRw}),
             {static_cast<std::uint8_t>(buf | test | (m.canWrite(MediumKind::DvdRw) ? 2 : 0)), 0, 0,
              0}});
    if (m.canRead(MediumKind::DvdPlusRDl))
        f.push_back({0x003B,
                     loaded({MediumKind::DvdPlusRDl}),
                     {writeBit(MediumKind::DvdPlusRDl), 0, 0, 0}});
    return f;
}

} // namespace

void getConfiguration(CommandContext& c) {
    const std::uint8_t requestType = c.cdb(1) & 0x03;
    const std::uint16_t start = c.cdb16(2);
    // Request type 3 is rejected. Type 0 returns every feature from start, type 1 only the current
    // ones from start, and type 2 just the feature numbered start.
    if (requestType == 3)
        return c.fail(sense::kInvalidFieldInCdb);
    // An open tray hides a loaded disc, so the profile and the current flags read as if no disc
    // were there.
    const bool discVisible = c.medium().has_value() && !c.state().trayOpen;
    const MediumState* disc = discVisible ? &*c.medium() : nullptr;

    std::vector<std::uint8_t> data(8, 0);
    base::writeBe16(data, 6, disc ? disc->profile() : 0);
    for (const Feature& f : featuresOf(c.model(), disc)) {
        const bool wanted =
            requestType == 2 ? f.code == start : f.code >= start && (requestType == 0 || f.current);
        if (!wanted)
            continue;
        // Features 0000h to 0003h carry the persistent value 2 in addition to their current bit 1.
        const bool persistent = f.code <= 0x0003;
        data.insert(data.end(),
                    {static_cast<std::uint8_t>(f.code >> 8), static_cast<std::uint8_t>(f.code),
                     static_cast<std::uint8_t>((persistent ? 2 : 0) | (f.current ? 1 : 0)),
                     static_cast<std::uint8_t>(f.data.size())});
        data.insert(data.end(), f.data.begin(), f.data.end());
    }
    // The length field counts the bytes after itself, hence size minus 4. For example, with no
    // disc and request type 1 from 0, only features 0000h, 0001h and 0003h pass the filter.
    base::writeBe32(data, 0, static_cast<std::uint32_t>(data.size() - 4));
    c.answer(data, c.cdb16(7));
}

} // namespace emu
