/*
 * Builds the catalogue of recorder models once, on first use, by copying a model and changing what
 * differs: the CD recorder, the DVD recorder from it, the DL recorder and the DVD-ROM reader from
 * that, and two older CD recorders. The query methods answer from the stored kind lists and speed
 * lists. maxWriteSpeed takes the last element of each speed list, relying on each list being
 * ascending.
 */
#include "DriveModel.h"

#include <algorithm>
#include <iterator>

namespace emu {

namespace {

using K = MediumKind;

// Multiplies each factor by the 1x unit and truncates to an integer, so 48 at 176 gives 8448 kB/s.
std::vector<std::uint16_t> speeds(std::uint16_t unit, std::initializer_list<double> factors) {
    std::vector<std::uint16_t> out;
    for (double f : factors)
        out.push_back(static_cast<std::uint16_t>(f * unit));
    return out;
}

// A constant array, not a vector: the engine library lists the drives from the initializer of
// its engine object, which may run before this file's dynamic initializers.
constexpr MediumKind kAllKinds[]{K::CdRom, K::CdR,      K::CdRw,       K::DvdRom,    K::DvdR,
                                 K::DvdRw, K::DvdPlusR, K::DvdPlusRDl, K::DvdPlusRw, K::DvdRam};

std::vector<DriveModel> buildCatalogue() {
    std::vector<DriveModel> models;

    DriveModel cd;
    cd.name = "cd-rw";
    cd.description = "CD-RW recorder (writes CD-R and CD-RW)";
    // Vendor, product and revision are space-padded to their INQUIRY widths of 8, 16 and 4
    // characters.
    cd.vendor = "DWEMU   ";
    cd.product = "CD-RW RECORDER  ";
    cd.revision = "1.00";
    cd.reads = {K::CdRom, K::CdR, K::CdRw};
    cd.writes = {K::CdR, K::CdRw};
    cd.testWrite = true;
    cd.bufferUnderrunProtection = true;
    cd.cdReadSpeed = 48 * kCdSpeed1x;
    cd.cdWriteSpeeds = speeds(kCdSpeed1x, {4, 8, 16, 24, 32, 40, 48});
    models.push_back(cd);

    // Each later model starts as a copy of an earlier one, so every field not reset below is
    // inherited. Here dvd keeps the CD write speeds, test write and underrun protection.
    DriveModel dvd = cd;
    dvd.name = "dvd-rw";
    dvd.description = "DVD+-RW recorder (writes every kind but DVD+R DL)";
    dvd.product = "DVD-RW RECORDER ";
    dvd.reads.assign(std::begin(kAllKinds), std::end(kAllKinds));
    dvd.writes = {K::CdR, K::CdRw, K::DvdR, K::DvdRw, K::DvdPlusR, K::DvdPlusRw, K::DvdRam};
    dvd.dvdReadSpeed = 16 * kDvdSpeed1x;
    // The DVD read speed is 16 × 1385 = 22160 kB/s, which still fits the 16-bit field.
    dvd.dvdWriteSpeeds = speeds(kDvdSpeed1x, {2, 4, 8, 16});
    models.push_back(dvd);

    DriveModel dl = dvd;
    dl.name = "dvd-rw-dl";
    dl.description = "DVD+-RW DL recorder (writes every kind)";
    dl.product = "DVD-RW DL RECORD";
    dl.writes.push_back(K::DvdPlusRDl);
    dl.dlWriteSpeeds = speeds(kDvdSpeed1x, {2.4, 4, 8});
    dl.reportsTrayState = true;
    models.push_back(dl);

    // Built from dvd, so it reads every kind at dvd's speeds. Its write lists are emptied, and
    // dlWriteSpeeds is already empty in dvd.
    DriveModel rom = dvd;
    rom.name = "dvd-rom";
    rom.description = "DVD-ROM reader (writes nothing)";
    rom.product = "DVD-ROM READER  ";
    rom.writes.clear();
    rom.testWrite = false;
    rom.bufferUnderrunProtection = false;
    rom.cdWriteSpeeds.clear();
    rom.dvdWriteSpeeds.clear();
    models.push_back(rom);

    DriveModel legacyRw = cd;
    legacyRw.name = "legacy-cd-rw";
    legacyRw.description =
        "older CD-RW recorder: no GET CONFIGURATION, underrun protection in page 30h";
    legacyRw.product = "LEGACY CD-RW    ";
    legacyRw.revision = "0.90";
    legacyRw.getConfiguration = false;
    legacyRw.bufferUnderrunProtection = false;
    legacyRw.vendorPage30 = true;
    legacyRw.modeBlockDescriptor = true;
    legacyRw.bufferKiB = 1024;
    legacyRw.cdReadSpeed = 32 * kCdSpeed1x;
    legacyRw.cdWriteSpeeds = speeds(kCdSpeed1x, {4, 8, 12});
    models.push_back(legacyRw);

    // Inherits legacyRw's 1024 KiB buffer, 32x read speed and lack of GET CONFIGURATION and
    // capability-page protection.
    DriveModel legacyR = legacyRw;
    legacyR.name = "legacy-cd-r";
    legacyR.description = "older CD-R recorder: no GET CONFIGURATION, no ATIP";
    legacyR.product = "LEGACY CD-R     ";
    legacyR.writes = {K::CdR};
    legacyR.readsAtip = false;
    legacyR.testWrite = false;
    legacyR.vendorPage30 = false;
    legacyR.modeBlockDescriptor = false;
    legacyR.cdWriteSpeeds = speeds(kCdSpeed1x, {2, 4});
    models.push_back(legacyR);

    return models;
}

bool contains(const std::vector<MediumKind>& kinds, MediumKind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Speed lists are ascending, so the last entry is the maximum, and an empty list counts as 0.
std::uint16_t maxOf(const std::vector<std::uint16_t>& list) {
    return list.empty() ? 0 : list.back();
}

} // namespace

bool DriveModel::canRead(MediumKind kind) const {
    return contains(reads, kind);
}

bool DriveModel::canWrite(MediumKind kind) const {
    return contains(writes, kind);
}

std::uint16_t DriveModel::maxReadSpeed() const {
    return std::max(cdReadSpeed, dvdReadSpeed);
}

std::uint16_t DriveModel::maxWriteSpeed() const {
    return std::max({maxOf(cdWriteSpeeds), maxOf(dvdWriteSpeeds), maxOf(dlWriteSpeeds)});
}

std::uint16_t DriveModel::readSpeedFor(MediumKind kind) const {
    // Every kind that isCd rejects, DVD+R DL and DVD-RAM included, uses the DVD read speed.
    return isCd(kind) ? cdReadSpeed : dvdReadSpeed;
}

const std::vector<std::uint16_t>& DriveModel::writeSpeedsFor(MediumKind kind) const {
    // A kind the model cannot write gets a shared empty list, so the caller still gets a valid
    // reference.
    static const std::vector<std::uint16_t> kNone;
    if (!canWrite(kind))
        return kNone;
    if (isCd(kind))
        return cdWriteSpeeds;
    return kind == MediumKind::DvdPlusRDl ? dlWriteSpeeds : dvdWriteSpeeds;
}

const std::vector<DriveModel>& DriveModel::catalogue() {
    // As a function-local static, it is built on the first call, whenever that happens.
    static const std::vector<DriveModel> models = buildCatalogue();
    return models;
}

// Returns a copy of the model whose name matches exactly.
std::optional<DriveModel> DriveModel::byName(std::string_view name) {
    for (const DriveModel& m : catalogue())
        if (m.name == name)
            return m;
    return std::nullopt;
}

} // namespace emu
