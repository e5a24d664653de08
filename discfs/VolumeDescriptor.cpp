/*
 * Decodes ISO 9660 volume descriptor sectors and picks the one whose tree a reader uses.
 * decodeVolumeDescriptor classifies one sector. For the three volume kinds it also checks the
 * block size and root record before filling the label, size and root location.
 * readPreferredDescriptor reads the set from the session's sector 16 on, keeps the first
 * descriptor of each kind and returns the preferred one found.
 */
#include "VolumeDescriptor.h"

#include "discfs/DirectoryRecord.h"

#include "base/Utf.h"

#include <array>
#include <cstring>
#include <vector>

namespace discfs {

namespace {

constexpr std::uint32_t kFirstDescriptor = 16;
// Sets hold a handful of descriptors; a longer run is not a volume a writer made.
constexpr std::uint32_t kMaxDescriptors = 64;

constexpr std::size_t kLabelAt = 40;
constexpr std::size_t kLabelBytes = 32;
constexpr std::size_t kVolumeSizeAt = 80;
constexpr std::size_t kEscapeAt = 88;
constexpr std::size_t kBlockSizeAt = 128;
constexpr std::size_t kRootRecordAt = 156;
constexpr std::size_t kStructureVersionAt = 881;

std::uint32_t readLe32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

// The three escape sequence bytes at kEscapeAt must match, the third taking one of three values.
bool isJolietEscape(const std::uint8_t* at) {
    return at[0] == 0x25 && at[1] == 0x2F && (at[2] == 0x40 || at[2] == 0x43 || at[2] == 0x45);
}

// Trailing spaces and NUL bytes are dropped first. Valid UTF-8 is kept as it is; otherwise each
// byte is handed to appendUtf8 on its own, so any byte content still yields text.
std::string label8(const std::uint8_t* at) {
    std::size_t n = kLabelBytes;
    while (n > 0 && (at[n - 1] == ' ' || at[n - 1] == 0))
        --n;
    const std::string_view bytes(reinterpret_cast<const char*>(at), n);
    if (base::isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        base::appendUtf8(out, at[i]);
    return out;
}

// Reads the 32-byte field as 16 big-endian UTF-16 units, then drops trailing space and zero units
// before converting.
std::string label16(const std::uint8_t* at) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < kLabelBytes; i += 2)
        units += static_cast<char16_t>((at[i] << 8) | at[i + 1]);
    while (!units.empty() && (units.back() == u' ' || units.back() == 0))
        units.pop_back();
    return base::utf16ToUtf8(units);
}

} // namespace

DiscResult<DecodedDescriptor> decodeVolumeDescriptor(std::span<const std::uint8_t> sector) {
    DecodedDescriptor out;
    // A short sector, or one without the CD001 identifier, returns the default: NotIso with no
    // volume.
    if (sector.size() < kSectorSize || std::memcmp(sector.data() + 1, "CD001", 5) != 0)
        return out; // NotIso
    const std::uint8_t type = sector[0];
    const std::uint8_t version = sector[6];
    if (type == 255) {
        out.sector = DescriptorSector::Terminator;
        return out;
    }
    out.sector = DescriptorSector::Other;
    VolumeDescriptor volume;
    if (type == 1) {
        volume.kind = DescriptorKind::Primary;
    } else if (type == 2 && isJolietEscape(sector.data() + kEscapeAt)) {
        volume.kind = DescriptorKind::Joliet;
    } else if (type == 2 && version == 2 && sector[kStructureVersionAt] == 2) {
        volume.kind = DescriptorKind::Enhanced;
    } else {
        return out;
    }

    // Only the little-endian half of the both-endian field is read. Any size other than 2048 is
    // refused as Unsupported.
    const std::uint16_t blockSize =
        static_cast<std::uint16_t>(sector[kBlockSizeAt] | (sector[kBlockSizeAt + 1] << 8));
    if (blockSize != kSectorSize)
        return discError(DiscErrorKind::Unsupported,
                         "a logical block size of " + std::to_string(blockSize) + " bytes");
    const DecodedRecord root =
        decodeDirectoryRecord(sector.subspan(kRootRecordAt, kMinRecordLength), 0);
    if (root.check != RecordCheck::Ok)
        return discError(DiscErrorKind::Damaged,
                         std::string("the root record: ") + recordCheckText(root.check));
    volume.label = volume.kind == DescriptorKind::Joliet ? label16(sector.data() + kLabelAt)
                                                         : label8(sector.data() + kLabelAt);
    volume.volumeSectors = readLe32(sector.data() + kVolumeSizeAt);
    // The tree starts after any extended attribute record: an extent of 20 with 1 such sector puts
    // the root directory at sector 21.
    volume.rootExtent = root.record.extent + root.record.extendedAttributeSectors;
    volume.rootLength = root.record.dataLength;
    out.sector = DescriptorSector::Volume;
    out.volume = std::move(volume);
    return out;
}

DiscResult<VolumeDescriptor> readPreferredDescriptor(SectorSource& source,
                                                     std::uint32_t sessionStart) {
    std::array<std::optional<VolumeDescriptor>, 3> found; // by DescriptorKind
    std::vector<std::uint8_t> sector(kSectorSize);
    for (std::uint32_t i = 0; i < kMaxDescriptors; ++i) {
        // A read error or a Damaged volume descriptor ends the whole call with that error, even
        // when another kind had already decoded.
        if (auto read = source.read(sessionStart + kFirstDescriptor + i, sector); !read)
            return read.error();
        auto decoded = decodeVolumeDescriptor(sector);
        if (!decoded)
            return decoded.error();
        if (decoded->sector == DescriptorSector::NotIso ||
            decoded->sector == DescriptorSector::Terminator)
            break;
        if (decoded->volume) {
            // found is indexed by the enum's value: Primary 0, Joliet 1, Enhanced 2. A later
            // descriptor of a kind already found is ignored.
            auto& slot = found[static_cast<std::size_t>(decoded->volume->kind)];
            if (!slot)
                slot = std::move(decoded->volume);
        }
    }
    for (const DescriptorKind kind :
         {DescriptorKind::Joliet, DescriptorKind::Enhanced, DescriptorKind::Primary}) {
        if (auto& slot = found[static_cast<std::size_t>(kind)])
            return std::move(*slot);
    }
    return discError(DiscErrorKind::NotReadable, "no ISO 9660 volume");
}

} // namespace discfs
