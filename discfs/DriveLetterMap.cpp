/*
 * Builds the drive-letter map in two passes over one pool of letters from C to Z. Emulated drives
 * go first, each at its configured letter, and then sysfs CD drives take 'D' + number or the next
 * free letter after it. Each drive gets a mount identifier from its vendor, product and revision,
 * plus its SCSI address or a fallback name. The list is then sorted by letter, and find and
 * mountIdFor walk it linearly.
 */
#include "DriveLetterMap.h"

#include "discfs/MountId.h"
#include "emulator/DriveModel.h"
#include "emulator/Emulator.h"

#include <algorithm>
#include <array>

namespace discfs {

namespace {

constexpr char kFirstLetter = 'C';
constexpr char kLastLetter = 'Z';

class LetterPool {
public:
    bool take(char letter) {
        // Letters outside C to Z are refused, so an emulated drive configured as 'A', 'B' or a
        // lower-case letter is left out.
        if (letter < kFirstLetter || letter > kLastLetter || taken_[index(letter)])
            return false;
        taken_[index(letter)] = true;
        return true;
    }
    // `preferred`, or the next free letter after it; 0 when none is left up to "Z".
    char takeFrom(char preferred) {
        // An int counter lets ++ pass 'Z' without wrapping a char. If 'F' is taken and 'G' is
        // free, preferred 'F' gives 'G'.
        for (int l = preferred; l <= kLastLetter; ++l)
            if (take(static_cast<char>(l)))
                return static_cast<char>(l);
        return 0;
    }

private:
    // Counted from 'A', so 'C' is slot 2; slots 0 and 1 stay unused.
    static std::size_t index(char letter) { return static_cast<std::size_t>(letter - 'A'); }
    std::array<bool, 26> taken_{};
};

} // namespace

DriveLetterMap DriveLetterMap::build(const SystemRoots& roots,
                                     const std::optional<std::filesystem::path>& emulatorFolder) {
    DriveLetterMap map;
    LetterPool letters;
    // Emulated drives claim their letters before any real drive is placed, so a real drive whose
    // letter is taken moves on to a later one.
    if (emulatorFolder) {
        for (const auto& entry : emu::Emulator(*emulatorFolder).drives()) {
            const auto model = emu::DriveModel::byName(entry.config.model);
            if (!model || !letters.take(entry.config.letter))
                continue; // a second drive claiming a letter is left out
            MappedDrive d;
            d.letter = entry.config.letter;
            d.kind = DriveKind::Emulated;
            d.path = entry.folder;
            d.vendor = model->vendor;
            d.product = model->product;
            d.revision = model->revision;
            if (entry.config.address)
                d.address =
                    ScsiHostAddress{entry.config.address->hostAdapter, 0,
                                    entry.config.address->target, entry.config.address->lun};
            d.mountId = synthesizeMountId(d.vendor, d.product, d.revision,
                                          d.address ? d.address->text()
                                                    : "emulated-" + std::string(1, d.letter));
            map.drives_.push_back(std::move(d));
        }
    }
    for (const SysfsDrive& drive : findSysfsDrives(roots)) {
        // 'Z' - 'D' is 22: /dev/sr22 may still get 'Z', and sr23 and above are never listed.
        if (drive.number > static_cast<unsigned>(kLastLetter - 'D'))
            continue;
        const char letter = letters.takeFrom(static_cast<char>('D' + drive.number));
        if (letter == 0)
            continue;
        MappedDrive d;
        d.letter = letter;
        d.kind = DriveKind::Real;
        d.path = drive.device;
        d.vendor = drive.vendor;
        d.product = drive.model;
        d.revision = drive.revision;
        d.address = drive.address;
        d.mountId =
            synthesizeMountId(d.vendor, d.product, d.revision,
                              d.address ? d.address->text() : drive.device.filename().string());
        map.drives_.push_back(std::move(d));
    }
    // Each letter occurs once in the pool, so this order is fully determined.
    std::sort(map.drives_.begin(), map.drives_.end(),
              [](const MappedDrive& a, const MappedDrive& b) { return a.letter < b.letter; });
    return map;
}

DriveLetterMap DriveLetterMap::ofSystem() {
    return build(SystemRoots{}, emu::Emulator::folderFromEnvironment());
}

const MappedDrive* DriveLetterMap::find(char letter) const {
    for (const MappedDrive& d : drives_)
        if (d.letter == letter)
            return &d;
    return nullptr;
}

std::string DriveLetterMap::mountIdFor(char letter) const {
    const MappedDrive* d = find(letter);
    return d ? d->mountId : std::string{};
}

} // namespace discfs
