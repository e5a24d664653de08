#pragma once
// The volume descriptors of an ISO 9660 session (ECMA-119 8): the primary one, the Joliet
// supplementary one and the ISO 9660:1999 enhanced one, decoded with their root record
// checked. A session's set starts at its sector 16 and ends at the terminator.

#include "discfs/DiscResult.h"
#include "discfs/RecordName.h"
#include "discfs/SectorSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace discfs {

enum class DescriptorKind {
    Primary,
    Joliet,   // a supplementary descriptor with a UCS-2 escape sequence
    Enhanced, // the ISO 9660:1999 descriptor (version 2): long 8-bit names
};

struct VolumeDescriptor {
    DescriptorKind kind = DescriptorKind::Primary;
    std::string label;               // trailing blanks removed, UTF-8
    std::uint32_t volumeSectors = 0; // the volume space size as recorded
    std::uint32_t rootExtent = 0;
    std::uint32_t rootLength = 0; // bytes

    NameEncoding names() const {
        return kind == DescriptorKind::Joliet ? NameEncoding::Joliet : NameEncoding::Iso;
    }
};

enum class DescriptorSector {
    Volume,     // a primary, Joliet or enhanced descriptor
    Other,      // a boot record, a partition descriptor or an unknown supplementary one
    Terminator, // the end of the set
    NotIso,     // not a volume descriptor at all
};

struct DecodedDescriptor {
    DescriptorSector sector = DescriptorSector::NotIso;
    std::optional<VolumeDescriptor> volume; // with DescriptorSector::Volume
};

// One descriptor sector. Damaged for a volume descriptor whose root record or block size is
// not sound.
DiscResult<DecodedDescriptor> decodeVolumeDescriptor(std::span<const std::uint8_t> sector);

// The descriptor whose tree a reader shows for the session at `sessionStart`: Joliet first,
// then the enhanced one, then the primary one. NotReadable when the session holds none.
DiscResult<VolumeDescriptor> readPreferredDescriptor(SectorSource& source,
                                                     std::uint32_t sessionStart);

} // namespace discfs
